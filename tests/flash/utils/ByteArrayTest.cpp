/*
 * Checks a byte buffer whose reads and writes share one position, mostly by comparing its exact
 * contents and position after each step. The tests go from single numbers and texts to copies
 * between buffers, compression, and buffers that share their bytes with another holder. Failure
 * cases check the error type, often its ID, and that bytes and position stay as they were. One
 * test changes the static uncompress limit and puts it back at its end. The last one reaches the
 * same class by name, through dynamic calls and properties.
 */
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "flash/core/ClassInfo.h"
#include "flash/core/Error.h"
#include "flash/core/NativeLibrary.h"
#include "flash/utils/ByteArray.h"
#include "flash/utils/Compression.h"

using flash::utils::ByteArray;
using flash::utils::Bytes;

namespace {

// The fixed seed gives the same bytes on every run, so a failure can be repeated. Such bytes
// hardly compress, which keeps streams made from them long enough to cut in half.
Bytes noise(size_t n, uint32_t seed = 7) {
    std::mt19937 rng(seed);
    Bytes b(n);
    for (auto& x : b) x = static_cast<uint8_t>(rng());
    return b;
}

}  // namespace

TEST(ByteArray, NumbersHaveTheirExactBytesInBothOrders) {
    struct Case {
        const char* name;
        std::function<void(ByteArray&)> write;
        // Only the big-endian bytes are listed; the little-endian form is derived by reversing
        // them.
        Bytes big;
        std::function<double(ByteArray&)> read;
        // A double holds every 32-bit integer exactly, so one field serves all rows and can be
        // compared without tolerance.
        double value;
    };
    // The values are chosen for their edges: negative numbers test the sign on reading, and 300
    // does not fit a byte, so its low eight bits remain: 300 - 256 = 44, or 0x2C.
    const std::vector<Case> cases = {
        {"byte", [](ByteArray& b) { b.writeByte(-2); }, {0xFE}, [](ByteArray& b) { return b.readByte(); }, -2},
        {"ubyte", [](ByteArray& b) { b.writeByte(300); }, {0x2C}, [](ByteArray& b) { return b.readUnsignedByte(); }, 44},
        {"short", [](ByteArray& b) { b.writeShort(-2); }, {0xFF, 0xFE}, [](ByteArray& b) { return b.readShort(); }, -2},
        {"ushort", [](ByteArray& b) { b.writeShort(0x1234); }, {0x12, 0x34}, [](ByteArray& b) { return b.readUnsignedShort(); }, 0x1234},
        {"int", [](ByteArray& b) { b.writeInt(-123456789); }, {0xF8, 0xA4, 0x32, 0xEB}, [](ByteArray& b) { return b.readInt(); }, -123456789},
        {"uint", [](ByteArray& b) { b.writeUnsignedInt(0xDEADBEEF); }, {0xDE, 0xAD, 0xBE, 0xEF}, [](ByteArray& b) { return b.readUnsignedInt(); }, 0xDEADBEEF},
        {"float", [](ByteArray& b) { b.writeFloat(1.5); }, {0x3F, 0xC0, 0x00, 0x00}, [](ByteArray& b) { return b.readFloat(); }, 1.5},
        {"double", [](ByteArray& b) { b.writeDouble(-0.1); }, {0xBF, 0xB9, 0x99, 0x99, 0x99, 0x99, 0x99, 0x9A}, [](ByteArray& b) { return b.readDouble(); }, -0.1},
        {"bool", [](ByteArray& b) { b.writeBoolean(true); }, {0x01}, [](ByteArray& b) { return b.readBoolean() ? 1 : 0; }, 1},
    };
    for (const auto& c : cases) {
        for (bool big : {true, false}) {
            auto b = flash::create<ByteArray>();
            // Big-endian is left unset on purpose, which also tests that it is the default.
            if (!big) b->setEndian(u"littleEndian");
            c.write(*b);
            Bytes expected = c.big;
            // Reversing the whole buffer is right only because each case writes a single number.
            if (!big) std::reverse(expected.begin(), expected.end());
            EXPECT_EQ(b->bytes(), expected) << c.name << (big ? " big" : " little");
            EXPECT_EQ(b->position(), expected.size());
            // Writing left the position at the end, so it must go back before the same bytes can
            // be read.
            b->setPosition(0);
            EXPECT_EQ(c.read(*b), c.value) << c.name;
            EXPECT_EQ(b->bytesAvailable(), 0u);
        }
    }
    EXPECT_EQ(flash::create<ByteArray>()->endian(), u"bigEndian");
    EXPECT_THROW(flash::create<ByteArray>()->setEndian(u"middle"), flash::ArgumentError);
}

TEST(ByteArray, ReadingPastTheEndThrowsAndKeepsThePosition) {
    auto b = ByteArray::fromBytes(Bytes{1, 2, 3});
    b->setPosition(1);
    // Two bytes remain from position 1 and an int needs four.
    EXPECT_THROW(b->readInt(), flash::EOFError);
    EXPECT_EQ(b->position(), 1u);
    // Relies on the failed readInt() having left the position at 1: three bytes are asked for and
    // two remain.
    EXPECT_THROW(b->readUTFBytes(3), flash::EOFError);
    b->setPosition(10);  // beyond the end is allowed; nothing is available
    EXPECT_EQ(b->bytesAvailable(), 0u);
    EXPECT_THROW(b->readByte(), flash::EOFError);
    // A UTF length prefix that promises more than the buffer holds.
    auto utf = ByteArray::fromBytes(Bytes{0x00, 0x05, 'a', 'b'});
    EXPECT_THROW(utf->readUTF(), flash::EOFError);
    // The two prefix bytes count as part of the failed read, so the position returns to before
    // them.
    EXPECT_EQ(utf->position(), 0u);
    // EXPECT_THROW checks only the type; catching by hand gives access to the error ID.
    try {
        b->setPosition(3);
        b->readByte();
        FAIL();
    } catch (const flash::EOFError& e) {
        EXPECT_EQ(e.errorID(), 2030);
    }
}

TEST(ByteArray, WritesOverwriteAtThePositionAndGrowWithZeros) {
    auto b = ByteArray::fromBytes(Bytes{9, 9, 9, 9});
    b->setPosition(2);
    // Replaces the bytes at 2 and 3; the next byte then falls on index 4 and lengthens the buffer
    // by one.
    b->writeShort(0x0102);
    b->writeByte(3);
    EXPECT_EQ(b->bytes(), (Bytes{9, 9, 1, 2, 3}));
    // The length is 5, so writing at 7 has to fill indexes 5 and 6 with zeros first.
    b->setPosition(7);
    b->writeByte(4);
    EXPECT_EQ(b->bytes(), (Bytes{9, 9, 1, 2, 3, 0, 0, 4}));
    b->setLength(2);
    // Shortening does not pull the position back: it stays at 8, beyond the new length of 2. Only
    // clear() resets both.
    EXPECT_EQ(b->position(), 8u);
    EXPECT_EQ(b->bytes(), (Bytes{9, 9}));
    b->clear();
    EXPECT_EQ(b->length(), 0u);
    EXPECT_EQ(b->position(), 0u);
}

// A length of -1 is 4 GiB: beyond what the device holds, the out-of-memory error, the buffer kept.
TEST(ByteArray, GrowingPastItsLimitIsOutOfMemoryAndKeepsTheBuffer) {
    auto b = ByteArray::fromBytes(Bytes{1, 2});
    // Runs one step that must fail with error 1000, then checks that the two original bytes are
    // still there, so each step starts from the same buffer.
    const auto grow = [&](const std::function<void()>& step) {
        try {
            step();
            ADD_FAILURE() << "no error";
        } catch (const flash::Error& e) {
            EXPECT_EQ(e.errorID(), 1000);
        }
        EXPECT_EQ(b->bytes(), (Bytes{1, 2}));
    };
    grow([&] { b->setLength(4294967295u); });
    // The dynamic route: -1 converted to an unsigned 32-bit number is 4294967295, the same length
    // as in the step before.
    grow([&] { b->setProperty(u"length", flash::Value(-1)); });
    // Setting the position allocates nothing; the write that follows would need 2^31 + 1 bytes.
    b->setPosition(uint32_t(1) << 31);
    grow([&] { b->writeByte(1); });
}

TEST(ByteArray, TextsInUtfAndOtherCharacterSets) {
    auto b = flash::create<ByteArray>();
    b->writeUTF(u"ação");
    // The prefix counts bytes and not letters: four letters, two of which take two bytes each,
    // make 6.
    EXPECT_EQ(b->bytes(), (Bytes{0x00, 0x06, 'a', 0xC3, 0xA7, 0xC3, 0xA3, 'o'}));
    b->writeUTFBytes(u"€");
    // This character set has one byte for the first letter but none for the euro sign, which is
    // written as a question mark.
    b->writeMultiByte(u"é€", u"iso-8859-1");
    b->setPosition(0);
    EXPECT_EQ(b->readUTF(), u"ação");
    // The length is in bytes: the euro sign takes three in UTF-8.
    EXPECT_EQ(b->readMultiByte(3, u"UTF-8"), u"€");
    EXPECT_EQ(b->readMultiByte(2, u"iso-8859-1"), u"é?");

    // A leading byte-order mark is skipped, a zero byte ends the text, the position moves by length.
    auto t = ByteArray::fromBytes(Bytes{0xEF, 0xBB, 0xBF, 'h', 'i', 0, 'x', 'y'});
    EXPECT_EQ(t->readUTFBytes(8), u"hi");
    EXPECT_EQ(t->position(), 8u);
    EXPECT_EQ(t->toString(), u"hi");

    // Broken UTF-8 becomes replacement characters, never an error.
    auto broken = ByteArray::fromBytes(Bytes{'a', 0xC3, 'b', 0xFF});
    // 0xC3 announces a second byte, but 'b' cannot be one. Only the 0xC3 is replaced and 'b' is
    // kept.
    EXPECT_EQ(broken->readUTFBytes(4), u"a\uFFFDb\uFFFD");

    // The length prefix has two bytes, so 65535 is the longest text; one byte more cannot be
    // expressed.
    EXPECT_THROW(flash::create<ByteArray>()->writeUTF(std::u16string(65536, u'a')), flash::RangeError);
    auto max = flash::create<ByteArray>();
    max->writeUTF(std::u16string(65535, u'a'));
    // 65535 bytes of text and 2 of prefix.
    EXPECT_EQ(max->length(), 65537u);
}

TEST(ByteArray, BytesCopyBetweenBuffersWithOffsets) {
    auto src = ByteArray::fromBytes(Bytes{1, 2, 3, 4, 5});
    auto dst = ByteArray::fromBytes(Bytes{9});
    src->setPosition(1);
    // The arguments are the offset in the destination and the count. Bytes 2 and 3 land at indexes
    // 3 and 4, which leaves indexes 1 and 2 to be padded.
    src->readBytes(*dst, 3, 2);  // pads the gap with zeros
    EXPECT_EQ(dst->bytes(), (Bytes{9, 0, 0, 2, 3}));
    EXPECT_EQ(dst->position(), 0u);
    EXPECT_EQ(src->position(), 3u);
    // The bytes 4 and 5 overwrite the first two places; the rest of the longer destination is not
    // cut off.
    src->readBytes(*dst);  // 0 = everything that remains
    EXPECT_EQ(dst->bytes(), (Bytes{4, 5, 0, 2, 3}));
    EXPECT_THROW(src->readBytes(*dst, 0, 1), flash::EOFError);

    auto out = flash::create<ByteArray>();
    // Offset and count refer to the source's bytes and not to its position, which already stands
    // at its end.
    out->writeBytes(*src, 1, 2);
    out->writeBytes(*src, 3);
    EXPECT_EQ(out->bytes(), (Bytes{2, 3, 4, 5}));
    EXPECT_THROW(out->writeBytes(*src, 6), flash::RangeError);
    // The offset 4 is valid, but 4 + 2 = 6 goes beyond the five bytes.
    EXPECT_THROW(out->writeBytes(*src, 4, 2), flash::RangeError);

    // Into itself, past its own end.
    out->setPosition(3);
    // The source is the four bytes as they were before the call. A plain forward copy would
    // overwrite index 3 with 2 and then read that back as the last byte instead of 5.
    out->writeBytes(*out);
    EXPECT_EQ(out->bytes(), (Bytes{2, 3, 4, 2, 3, 4, 5}));

    auto copy = out->clone();
    // Changing the clone must not show in the original, so the two may not share storage that is
    // written to.
    copy->mutableBytes()[0] = 42;
    EXPECT_EQ(out->bytes()[0], 2);
    EXPECT_EQ(copy->position(), 0u);
}

TEST(ByteArray, CompressAndUncompressEveryForm) {
    Bytes text;
    // A pattern of eight bytes repeated 250 times, so every algorithm is sure to make it shorter.
    for (int i = 0; i < 2000; ++i) text.push_back(static_cast<uint8_t>("vandrel "[i % 8]));
    for (const std::u16string algorithm : {u"zlib", u"deflate", u"lzma"}) {
        auto b = ByteArray::fromBytes(text);
        b->compress(algorithm);
        EXPECT_LT(b->length(), text.size());
        // The two directions leave the position differently: at the end after compressing, at the
        // start after uncompressing.
        EXPECT_EQ(b->position(), b->length());
        b->uncompress(algorithm);
        EXPECT_EQ(b->bytes(), text);
        EXPECT_EQ(b->position(), 0u);
    }
    auto z = ByteArray::fromBytes(text);
    z->compress();
    EXPECT_EQ(z->bytes()[0], 0x78);  // a zlib header
    // Bytes after the end of the stream are ignored, as movies sometimes carry them.
    auto tail = z->clone();
    // A clone starts at position 0, so without this the text would overwrite the stream's header
    // instead of following the stream.
    tail->setPosition(tail->length());
    tail->writeUTFBytes(u"trailing");
    tail->uncompress();
    EXPECT_EQ(tail->bytes(), text);
    auto empty = flash::create<ByteArray>();
    // An empty buffer passes through both calls without an error and stays empty.
    empty->compress();
    empty->uncompress();
    EXPECT_EQ(empty->length(), 0u);
    EXPECT_THROW(z->uncompress(u"gzip"), flash::ArgumentError);
}

TEST(ByteArray, HostileStreamsAreIOErrorsThatLeaveTheBufferAlone) {
    // The limit is static and so shared by all buffers; it is kept here to be restored after the
    // cases.
    const size_t limit = ByteArray::uncompressLimit();
    ByteArray::setUncompressLimit(1 << 20);
    // 8 MiB against a limit of 1 MiB: compressed, these zeros make a small input whose output is
    // too large.
    const Bytes zeros(8 << 20, 0);
    // At 5000 bytes the output is well below the limit, so the truncated and altered streams fail
    // for their own damage and not for size.
    const Bytes random = noise(5000);
    const Bytes zlib = flash::utils::deflate(random, flash::utils::Wrapper::Zlib);
    const Bytes lzma = flash::utils::lzmaEncodeAlone(random);
    Bytes lzmaUnknownSize = flash::utils::lzmaEncodeAlone(zeros);
    // The header of this format has 13 bytes: one for properties, four for the dictionary size and
    // eight, from index 5 to 12, for the uncompressed size.
    for (int i = 5; i < 13; ++i) lzmaUnknownSize[i] = 0xFF;  // no size: the stream's end marker decides

    struct Case {
        const char* name;
        Bytes input;
        std::u16string algorithm;
    };
    // The checksum case flips one bit in the last byte, which belongs to the checksum that ends a
    // zlib stream, so all the data decodes before the error can be noticed.
    const std::vector<Case> cases = {
        {"garbage", noise(300, 1), u"zlib"},
        {"zlib truncated", Bytes(zlib.begin(), zlib.begin() + zlib.size() / 2), u"zlib"},
        {"zlib bad checksum", [&] { Bytes b = zlib; b.back() ^= 1; return b; }(), u"zlib"},
        {"zlib bomb", flash::utils::deflate(zeros, flash::utils::Wrapper::Zlib), u"zlib"},
        {"deflate bomb", flash::utils::deflate(zeros, flash::utils::Wrapper::Raw), u"deflate"},
        {"lzma truncated", Bytes(lzma.begin(), lzma.begin() + lzma.size() / 2), u"lzma"},
        {"lzma header only", Bytes(lzma.begin(), lzma.begin() + 13), u"lzma"},
        {"lzma bomb by size", flash::utils::lzmaEncodeAlone(zeros), u"lzma"},
        {"lzma bomb by end marker", lzmaUnknownSize, u"lzma"},
        {"lzma huge dictionary", Bytes{0x5D, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, u"lzma"},
    };
    for (const auto& c : cases) {
        auto b = ByteArray::fromBytes(c.input);
        // A position other than 0 makes it visible if a failed call resets or moves it. It does
        // not limit the input, since the whole buffer is uncompressed.
        b->setPosition(3);
        try {
            b->uncompress(c.algorithm);
            ADD_FAILURE() << c.name << " was accepted";
        } catch (const flash::IOError& e) {
            EXPECT_EQ(e.errorID(), 2058) << c.name;
        }
        // Output may have been produced before the error appeared; none of it may reach the
        // buffer.
        EXPECT_EQ(b->bytes(), c.input) << c.name;
        EXPECT_EQ(b->position(), 3u) << c.name;
    }
    // Tests in the same process share this setting, so the small limit must not remain.
    ByteArray::setUncompressLimit(limit);
}

// A buffer over bytes that another holder keeps (a pending disk write) reads them in place; every
// kind of change makes the bytes its own first, and the other holder's bytes stay as they were.
TEST(ByteArray, ASharedBufferIsReadInPlaceAndCopiedAtItsFirstChange) {
    const Bytes original = noise(64);
    struct Case {
        const char* name;
        std::function<void(ByteArray&)> change;
    };
    // Every change has to leave contents that differ from the original, since the loop checks that
    // too. Copying bytes 4 to 11 onto the start does so because the noise does not repeat there.
    const std::vector<Case> cases = {
        {"writeByte", [](ByteArray& b) { b.writeByte(0xAB); }},
        {"writeBytes", [](ByteArray& b) { b.writeBytes(*ByteArray::fromText("xyz")); }},
        {"writeBytes from itself", [](ByteArray& b) { b.writeBytes(b, 4, 8); }},
        {"setLength", [](ByteArray& b) { b.setLength(10); }},
        {"mutableBytes", [](ByteArray& b) { b.mutableBytes()[0] ^= 0xFF; }},
        {"clear", [](ByteArray& b) { b.clear(); }},
        {"compress", [](ByteArray& b) { b.compress(); }},
        {"readBytes into it", [](ByteArray& b) { ByteArray::fromText("abc")->readBytes(b, 2); }},
    };
    for (const auto& c : cases) {
        const auto kept = std::make_shared<const Bytes>(original);
        const auto buffer = ByteArray::fromShared(kept);
        // Equal addresses prove that nothing was copied; equal contents would not.
        EXPECT_EQ(buffer->view().data(), kept->data()) << c.name << ": read in place";
        // The cast makes the first shift unsigned: a byte of 128 or more shifted by 24 would not
        // fit a signed int.
        EXPECT_EQ(buffer->readUnsignedInt(), uint32_t(original[0]) << 24 | original[1] << 16 | original[2] << 8 | original[3]);
        // The read moved the position to 4; going back makes the writes fall on the first bytes.
        buffer->setPosition(0);
        c.change(*buffer);
        EXPECT_EQ(*kept, original) << c.name;
        // A new address shows that the buffer left the shared bytes, even where the change only
        // shortens or empties it.
        EXPECT_NE(buffer->view().data(), kept->data()) << c.name;
        EXPECT_NE(buffer->bytes(), original) << c.name << ": the change is the buffer's";
    }
    // Another buffer over the same bytes sees none of it.
    const auto kept = std::make_shared<const Bytes>(original);
    const auto a = ByteArray::fromShared(kept), b = ByteArray::fromShared(kept);
    a->writeByte(0);
    EXPECT_EQ(b->bytes(), original);
    // A null holder gives an empty buffer.
    EXPECT_EQ(ByteArray::fromShared(nullptr)->length(), 0u);
}

TEST(ByteArray, IsReachableByNameAsARuntimeClass) {
    auto cls = flash::NativeLibrary::named(flash::NativeLibrary::RUNTIME).find(u"flash.utils.ByteArray");
    // Asserted because the next line uses the class that was found.
    ASSERT_TRUE(cls);
    auto obj = cls->construct();
    const flash::Value args[] = {flash::Value(0x01020304)};
    obj->callProperty(u"writeInt", args);
    EXPECT_EQ(obj->getProperty(u"length").toNumber(), 4);
    // Skips 01 and 02, so the short is read from 03 and 04.
    obj->setProperty(u"position", flash::Value(2));
    EXPECT_EQ(obj->callProperty(u"readUnsignedShort").toNumber(), 0x0304);
    auto target = flash::create<ByteArray>();
    obj->setProperty(u"position", flash::Value(0));
    // Target, offset and count, as in the direct call: 01 and 02 go to indexes 1 and 2 of an empty
    // buffer, and index 0 is padded with zero.
    const flash::Value readArgs[] = {flash::Value(target), flash::Value(1), flash::Value(2)};
    obj->callProperty(u"readBytes", readArgs);
    EXPECT_EQ(target->bytes(), (Bytes{0, 1, 2}));
    // The destination has no default, so a dynamic call without it is a type error.
    EXPECT_THROW(obj->callProperty(u"readBytes"), flash::TypeError);
}
