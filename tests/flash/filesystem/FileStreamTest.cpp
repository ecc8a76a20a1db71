/*
 * Exercises FileStream in its two modes against real temporary folders. A stream opened with
 * open() works at once and throws on failure, while one opened with openAsync() queues its writes
 * and reports the outcome as an event once the player advances. The fixture points File's
 * application and storage roots at two temporary directories, so paths resolve below them and
 * results can be checked by reading the disk directly. The asynchronous tests open, write, close
 * and then advance, with listeners recording what was dispatched.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "flash/core/Error.h"
#include "flash/core/Player.h"
#include "flash/events/Event.h"
#include "flash/events/IOErrorEvent.h"
#include "flash/filesystem/File.h"
#include "flash/filesystem/FileStream.h"
#include "support/TestPaths.h"

using flash::filesystem::File;
using flash::filesystem::FileStream;
using flash::utils::ByteArray;
using flash::utils::Bytes;
namespace fs = std::filesystem;

namespace {

// A file that cannot be opened reads as an empty string, so matching non-empty content also proves
// that the file exists.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class FileStreamTest : public ::testing::Test {
protected:
    FileStreamTest() {
        File::setApplicationRoot(install.path());
        File::setStorageRoot(storage.path());
        fs::create_directories(install.path() / "game");
        // The hyphen ends the \x0a escape. The content is 3 + 1 + 13 = 17 bytes, the count the
        // synchronous test expects, and the temporary stream closes at the end of the statement.
        std::ofstream(install.path() / "game" / "Loading.swf", std::ios::binary) << "FWS\x0a-base-edition";
    }
    std::shared_ptr<File> stored(const std::u16string& path) { return File::applicationStorageDirectory()->resolvePath(path); }

    testsupport::TempDir install, storage;
    flash::Player player;
};

// The listeners capture this, so an Events must stay at the same address for as long as its stream
// can dispatch.
struct Events {
    std::vector<std::string> log;
    explicit Events(FileStream& s) {
        s.addEventListener(flash::events::Event::CLOSE, [this](flash::events::Event&) { log.push_back("close"); });
        s.addEventListener(flash::events::IOErrorEvent::IO_ERROR, [this](flash::events::Event&) { log.push_back("ioError"); });
    }
};

}  // namespace

TEST_F(FileStreamTest, ReadsAndWritesSynchronously) {
    auto in = flash::create<FileStream>();
    in->open(File::applicationDirectory()->resolvePath(u"game/Loading.swf"), u"read");
    EXPECT_EQ(in->bytesAvailable(), 17u);
    auto whole = flash::create<ByteArray>();
    in->readBytes(*whole, 0, in->bytesAvailable());
    EXPECT_EQ(whole->toString(), u"FWS\n-base-edition");
    // The first read consumed all 17 bytes, so even one more byte runs past the end.
    EXPECT_THROW(in->readBytes(*whole, 0, 1), flash::EOFError);
    EXPECT_THROW(in->writeUTFBytes(u"x"), flash::IOError);  // opened for reading
    in->close();
    EXPECT_THROW(in->readUTFBytes(1), flash::IOError);

    fs::create_directories(storage.path() / "soft");
    auto copy = stored(u"soft/local_res_md5.dat");
    auto out = flash::create<FileStream>();
    out->open(copy, u"write");
    // Offset 2 and length 3 pick "234" out of the digits.
    out->writeBytes(*ByteArray::fromText("0123456789"), 2, 3);
    out->writeUTFBytes(u"ação");
    out->close();
    EXPECT_EQ(readFile(copy->path()), "234ação");
    out->open(copy, u"append");
    out->writeUTFBytes(u"!");
    out->close();
    out->open(copy, u"update");
    // Update mode keeps the old content and allows both directions. Overwriting byte 1 turns "234"
    // into "2Z4", and the position must go back to 0 before reading.
    out->setPosition(1);
    out->writeUTFBytes(u"Z");
    out->setPosition(0);
    EXPECT_EQ(out->readUTFBytes(3), u"2Z4");
    out->close();
    out->open(copy, u"write");  // empties
    out->close();
    EXPECT_EQ(copy->size(), 0);

    // open() creates no folders, so a missing parent fails for writing just as a missing file does
    // for reading.
    EXPECT_THROW(out->open(stored(u"none/at/all"), u"read"), flash::IOError);
    EXPECT_THROW(out->open(stored(u"missing-folder/x"), u"write"), flash::IOError);
    EXPECT_THROW(out->open(File::applicationDirectory()->resolvePath(u"game/x"), u"write"), flash::SecurityError);
    EXPECT_THROW(out->open(copy, u"rw"), flash::ArgumentError);
}

TEST_F(FileStreamTest, AsynchronousWritesCloseOnALaterTurnFromPrivateCopies) {
    stored(u"gamecache/dl")->createDirectory();
    auto tmp = stored(u"gamecache/dl/a_file.png.tmp");
    auto target = stored(u"gamecache/dl/a_file.png");
    auto stream = flash::create<FileStream>();
    Events events(*stream);
    // As the host does: move the finished temporary file into place on "close".
    stream->addEventListener(flash::events::Event::CLOSE, [&](flash::events::Event&) { tmp->moveTo(*target, true); });
    auto bytes = ByteArray::fromText("PNG-bytes");
    stream->openAsync(tmp, u"write");
    stream->writeBytes(*bytes);
    bytes->mutableBytes()[0] = 'X';  // the caller's change never reaches the file
    bytes->clear();
    stream->writeUTFBytes(u"+more");
    stream->close();
    stream->close();  // a second close changes nothing
    EXPECT_TRUE(events.log.empty());
    EXPECT_FALSE(target->exists());
    // The queued bytes are written before "close" is dispatched, so the listener above can move a
    // complete file and the target exists when advance returns.
    player.advance(1);
    EXPECT_EQ(events.log, (std::vector<std::string>{"close"}));
    EXPECT_EQ(readFile(target->path()), "PNG-bytes+more");
    EXPECT_FALSE(tmp->exists());
    EXPECT_THROW(stream->writeUTFBytes(u"late"), flash::IOError);
}

TEST_F(FileStreamTest, AFailedAsynchronousWriteReportsOnceAndNeverCloses) {
    auto stream = flash::create<FileStream>();
    Events events(*stream);
    stream->openAsync(stored(u"no-such-folder/file.tmp"), u"write");
    stream->writeUTFBytes(u"data");
    stream->close();
    player.advance(1);
    EXPECT_EQ(events.log, (std::vector<std::string>{"ioError"}));
    // Closing again after the failure must neither dispatch "close" nor repeat the error.
    stream->close();
    player.advance(10);
    EXPECT_EQ(events.log.size(), 1u);
    // A forbidden location and an unsupported mode are refused in the call itself, unlike the
    // missing folder above, which is reported by event.
    EXPECT_THROW(stream->openAsync(File::applicationDirectory()->resolvePath(u"game/x"), u"write"), flash::SecurityError);
    EXPECT_THROW(stream->openAsync(stored(u"x"), u"read"), flash::ArgumentError);

    // A stream opened again drops what was queued for the earlier file.
    stored(u"d")->createDirectory();
    auto again = flash::create<FileStream>();
    Events second(*again);
    again->openAsync(stored(u"d/first"), u"write");
    again->writeUTFBytes(u"first");
    // No turn has passed yet, so "first" is still queued and its file is never created. Append
    // creates the missing second file.
    again->openAsync(stored(u"d/second"), u"append");
    again->writeUTFBytes(u"second");
    again->close();
    player.advance(1);
    EXPECT_EQ(second.log, (std::vector<std::string>{"close"}));
    EXPECT_FALSE(stored(u"d/first")->exists());
    EXPECT_EQ(readFile(stored(u"d/second")->path()), "second");
}
