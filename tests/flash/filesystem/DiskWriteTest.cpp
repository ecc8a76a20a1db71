// Whole-file replacement through a synced temporary file: the target holds the old bytes or the new.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "flash/core/Error.h"
#include "flash/filesystem/DiskWrite.h"
#include "support/TestPaths.h"

namespace fs = std::filesystem;
using flash::filesystem::DiskWrite;

namespace {

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened reads as empty.
std::string contentOf(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void replaceWith(const fs::path& p, const std::string& text) {
    DiskWrite::replace(p, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

// Counts direct entries, folders included, without going deeper.
size_t filesIn(const fs::path& folder) {
    return static_cast<size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

}  // namespace

TEST(DiskWrite, ReplacesTheWholeFileAndLeavesNoTemporaryFile) {
    testsupport::TempDir dir;
    // Neither "new" nor "folder" exists yet, so replace() has to create the folders on the way.
    const fs::path target = dir.path() / "new" / "folder" / "store.sol";
    replaceWith(target, "first");
    EXPECT_EQ(contentOf(target), "first");
    replaceWith(target, "");
    EXPECT_EQ(contentOf(target), "");
    replaceWith(target, std::string(100000, 'x'));
    EXPECT_EQ(contentOf(target).size(), 100000u);
    // One entry means the target alone, so none of the three writes left its temporary file.
    EXPECT_EQ(filesIn(target.parent_path()), 1u);
    EXPECT_TRUE(DiskWrite::syncFile(target));
    EXPECT_TRUE(DiskWrite::syncFolder(target.parent_path()));
    // A missing file is reported by the return value and not by an exception.
    EXPECT_FALSE(DiskWrite::syncFile(dir.path() / "absent"));
}

TEST(DiskWrite, AFailedReplaceIsAnIOErrorAndLeavesTheTargetAsItWas) {
    testsupport::TempDir dir;
    // A folder in the target's place cannot be renamed over.
    const fs::path blocked = dir.path() / "blocked";
    // The inner folder keeps "blocked" from being empty, and its survival shows that the target
    // was left alone.
    fs::create_directories(blocked / "inside");
    EXPECT_THROW(replaceWith(blocked, "new"), flash::IOError);
    EXPECT_TRUE(fs::is_directory(blocked / "inside"));
    EXPECT_EQ(filesIn(dir.path()), 1u) << "the temporary file went";
    // A folder that cannot be made.
    std::ofstream(dir.path() / "plain") << "a file";
    // "plain" is a file, so it cannot serve as the parent folder; this failure must surface as the
    // same IOError.
    EXPECT_THROW(replaceWith(dir.path() / "plain" / "child", "new"), flash::IOError);
    EXPECT_EQ(contentOf(dir.path() / "plain"), "a file");
}
