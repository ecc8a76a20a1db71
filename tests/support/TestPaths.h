// Folders the tests read from and write to.
#pragma once
#include <filesystem>
#include <string>

namespace testsupport {

// The shared corpus beside the checkout (../shared/corpus, or shared/corpus further up for a worktree).
std::filesystem::path corpusDir();
// A per-test output folder under the build tree (screenshots, logs), created on demand.
std::filesystem::path outputDir(const std::string& name);
// The whole file as bytes; throws when it cannot be opened (a build product the test needs is missing).
std::string fileBytes(const std::filesystem::path& path);
// A fresh empty temporary folder, removed when the returned guard dies.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace testsupport
