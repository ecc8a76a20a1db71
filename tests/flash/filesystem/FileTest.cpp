/*
 * Checks File's path rules and its operations on real temporary folders, one acting as the
 * read-only install directory and one as writable storage. Paths are resolved step by step from a
 * root, and bad ones are rejected during resolving, before the disk is touched. The tests prepare
 * and inspect files through std::filesystem and plain streams, so File's answers are compared with
 * the disk and not with themselves.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

#include "flash/core/Error.h"
#include "flash/core/Player.h"
#include "flash/filesystem/File.h"
#include "support/TestPaths.h"

using flash::filesystem::File;
namespace fs = std::filesystem;

namespace {

void writeFile(const fs::path& p, const std::string& content) {
    fs::create_directories(p.parent_path());
    // The temporary stream closes at the end of the statement, so the content is on disk when this
    // returns.
    std::ofstream(p, std::ios::binary) << content;
}

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class FileTest : public ::testing::Test {
protected:
    FileTest() {
        File::setApplicationRoot(install.path());
        File::setStorageRoot(storage.path());
        writeFile(install.path() / "game" / "Loading.swf", "FWS-base");
    }
    flash::Player player;  // owns the roots
    // Both exist before the constructor body hands their paths to File, and they are destroyed
    // before player, which is declared first.
    testsupport::TempDir install, storage;
};

}  // namespace

TEST_F(FileTest, PathsStayBelowTheirRoot) {
    auto store = File::applicationStorageDirectory();
    // Doubled slashes, "." segments and the trailing slash drop out, leaving "gamecache/dl".
    auto f = store->resolvePath(u"gamecache//./dl/")->resolvePath(u"abc_file.png");
    EXPECT_EQ(f->relativePath(), u"gamecache/dl/abc_file.png");
    EXPECT_EQ(f->name(), u"abc_file.png");
    EXPECT_EQ(f->parent()->relativePath(), u"gamecache/dl");
    EXPECT_EQ(f->path(), storage.path() / "gamecache" / "dl" / "abc_file.png");
    EXPECT_EQ(store->parent(), nullptr);
    EXPECT_EQ(store->resolvePath(u"")->relativePath(), u"");
    // Even "a/..", which would only lead back to the root, is refused, so the test is not merely
    // whether the final path escapes. A leading slash is refused too, although a doubled one
    // inside a path is accepted.
    for (const std::u16string bad : {u"..", u"../x", u"a/../../x", u"a/..", u"/etc/passwd", u"//x"})
        EXPECT_THROW(store->resolvePath(bad), flash::SecurityError) << std::string(bad.begin(), bad.end());
    // The explicit length of 3 keeps the embedded zero; without it the string would end after "a".
    EXPECT_THROW(store->resolvePath(std::u16string(u"a\0b", 3)), flash::ArgumentError);
    // Names that merely contain dots are ordinary names.
    EXPECT_EQ(store->resolvePath(u"..a/b..")->relativePath(), u"..a/b..");
}

TEST_F(FileTest, TheInstallDirectoryIsReadOnly) {
    auto edition = File::applicationDirectory()->resolvePath(u"game/Loading.swf");
    EXPECT_TRUE(edition->exists());
    EXPECT_EQ(edition->size(), 8);
    EXPECT_FALSE(File::applicationDirectory()->resolvePath(u"game/Loading_1.swf")->exists());
    auto inStorage = File::applicationStorageDirectory()->resolvePath(u"x");
    EXPECT_THROW(edition->deleteFile(), flash::SecurityError);
    EXPECT_THROW(edition->parent()->createDirectory(), flash::SecurityError);
    // Moving out would remove an installed file and moving in would write one, so both ends of a
    // move are checked. Asking to overwrite does not lift the refusal.
    EXPECT_THROW(edition->moveTo(*inStorage), flash::SecurityError);
    EXPECT_THROW(inStorage->moveTo(*edition, true), flash::SecurityError);
    EXPECT_TRUE(edition->exists());
}

TEST_F(FileTest, FoldersAreMadeListedAndDeleted) {
    auto store = File::applicationStorageDirectory();
    auto dl = store->resolvePath(u"gamecache/dl");
    dl->createDirectory();
    dl->createDirectory();  // already there: fine
    EXPECT_TRUE(dl->isDirectory());
    writeFile(dl->path() / "b.png", "12345");
    writeFile(dl->path() / "a.png", "1");
    dl->resolvePath(u"sub")->createDirectory();
    std::vector<std::u16string> names;
    // The files were created with b.png first, so the expected order shows a listing sorted by
    // name.
    for (const auto& f : dl->getDirectoryListing()) names.push_back(f->name());
    EXPECT_EQ(names, (std::vector<std::u16string>{u"a.png", u"b.png", u"sub"}));
    EXPECT_EQ(dl->resolvePath(u"b.png")->size(), 5);
    EXPECT_EQ(dl->resolvePath(u"sub")->size(), 0);

    // File times and Date::now() may come from clocks of different precision, so the age may be up
    // to two seconds negative. The upper bound leaves a slow run one minute.
    const double age = flash::Date::now() - dl->resolvePath(u"b.png")->modificationDate()->time();
    EXPECT_GE(age, -2000);
    EXPECT_LT(age, 60000);
    // Backdating by 72 hours checks the conversion from the file clock to Date's milliseconds: 72
    // * 3600000 = 259200000, give or take five seconds.
    fs::last_write_time(dl->path() / "a.png", fs::file_time_type::clock::now() - std::chrono::hours(72));
    const double old = flash::Date::now() - dl->resolvePath(u"a.png")->modificationDate()->time();
    EXPECT_NEAR(old, 72 * 3600e3, 5000);

    auto missing = store->resolvePath(u"nothing");
    EXPECT_THROW(missing->size(), flash::IOError);
    EXPECT_THROW(missing->modificationDate(), flash::IOError);
    EXPECT_THROW(missing->getDirectoryListing(), flash::IOError);
    EXPECT_THROW(missing->deleteFile(), flash::IOError);
    EXPECT_THROW(dl->deleteFile(), flash::IOError);  // a folder is no file
    EXPECT_THROW(dl->deleteDirectory(), flash::IOError);  // not empty
    dl->resolvePath(u"a.png")->deleteFile();
    EXPECT_FALSE(dl->resolvePath(u"a.png")->exists());
    // The flag makes the deletion recursive; b.png and sub are still inside.
    store->resolvePath(u"gamecache")->deleteDirectory(true);
    EXPECT_FALSE(store->resolvePath(u"gamecache")->exists());
    EXPECT_THROW(store->deleteDirectory(true), flash::IOError);  // never the root
    EXPECT_TRUE(fs::exists(storage.path()));
}

TEST_F(FileTest, MovesReplaceOnlyWhenAsked) {
    auto store = File::applicationStorageDirectory();
    writeFile(storage.path() / "dl" / "x.png.tmp", "new");
    writeFile(storage.path() / "dl" / "x.png", "old");
    auto tmp = store->resolvePath(u"dl/x.png.tmp"), target = store->resolvePath(u"dl/x.png");
    // Without the flag an existing target makes the move fail, and both files stay as they were,
    // which the next move relies on.
    EXPECT_THROW(tmp->moveTo(*target), flash::IOError);
    EXPECT_EQ(readFile(target->path()), "old");
    tmp->moveTo(*target, true);
    EXPECT_EQ(readFile(target->path()), "new");
    EXPECT_FALSE(tmp->exists());
    EXPECT_THROW(tmp->moveTo(*target, true), flash::IOError);  // the source is gone
    // A folder in the way of a file goes when overwriting.
    writeFile(storage.path() / "f", "file");
    // The folder d is not empty, so overwriting has to remove the whole tree before a plain file
    // can take its name.
    store->resolvePath(u"d/inner")->createDirectory();
    store->resolvePath(u"f")->moveTo(*store->resolvePath(u"d"), true);
    EXPECT_EQ(readFile(storage.path() / "d"), "file");
}
