#include "support/TestPaths.h"

#include <atomic>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <random>
#include <unistd.h>

namespace testsupport {

std::filesystem::path corpusDir() {
    // A worktree lies one level deeper than the main checkout: look for shared/corpus upwards.
    const std::filesystem::path configured = VANDREL_CORPUS_DIR;
    if (std::filesystem::is_directory(configured)) return configured;
    for (auto dir = configured.lexically_normal().parent_path().parent_path(); !dir.empty(); dir = dir.parent_path()) {
        if (std::filesystem::is_directory(dir / "shared" / "corpus")) return dir / "shared" / "corpus";
        if (dir == dir.parent_path()) break;
    }
    return configured;
}

std::filesystem::path outputDir(const std::string& name) {
    // Below the build tree wherever the test runs from: nothing a test writes lands in the sources.
    auto dir = std::filesystem::path(VANDREL_BINARY_DIR) / "test-output" / name;
    std::filesystem::create_directories(dir);
    return dir;
}

std::string fileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() /
            ("vandrel-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" + std::to_string(rd()));
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

}  // namespace testsupport
