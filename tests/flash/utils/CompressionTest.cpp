/*
 * Checks the compression helpers mostly by round trips: a generated byte pattern is packed, then
 * unpacked under different caps, truncation modes, announced sizes and headroom. The expected
 * output is the pattern itself, so no packed bytes are pinned; fixed values appear only in the
 * checksum test. Refusals are expected as flash::IOError. The order of calls matters where streams
 * without a size follow one another, because those checks look for bytes left over from the
 * previous call.
 */
#include <gtest/gtest.h>

#include "flash/core/Error.h"
#include "flash/utils/Compression.h"

namespace cz = flash::utils;
using cz::Bytes;

namespace {
// 16 MiB, well above the largest sample here (2 MiB), so a throw under this cap comes from the
// stream and not from its size.
constexpr size_t kCap = size_t(1) << 24;
Bytes sample(size_t n) {
    // Depends on the index alone, so a decoded prefix can be compared with the start of the same
    // sample. The shift changes the pattern every 128 bytes: at i = 128, 3968 ^ 1 = 3969, whose
    // low byte is 0x81.
    Bytes b(n);
    for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>((i * 31) ^ (i >> 7));
    return b;
}
}  // namespace

TEST(Compression, TheCapAdmitsExactlyItsSize) {
    const Bytes data = sample(100000);
    for (auto wrapper : {cz::Wrapper::Zlib, cz::Wrapper::Raw}) {
        const Bytes packed = cz::deflate(data, wrapper);
        // Accepting truncation must not soften the cap: one byte too little room throws in both
        // modes, instead of returning the 99999 bytes that fit.
        for (auto truncation : {cz::Truncation::Reject, cz::Truncation::Accept}) {
            EXPECT_EQ(cz::inflate(packed, wrapper, data.size(), truncation), data);
            EXPECT_THROW(cz::inflate(packed, wrapper, data.size() - 1, truncation), flash::IOError);
        }
    }
    const Bytes lzma = cz::lzmaEncodeAlone(data);
    EXPECT_EQ(cz::lzmaDecodeAlone(lzma, data.size()), data);
    EXPECT_THROW(cz::lzmaDecodeAlone(lzma, data.size() - 1), flash::IOError);
}

TEST(Compression, TruncatedStreamsCanKeepWhatWasDecoded) {
    const Bytes data = sample(200000);
    const Bytes zlib = cz::deflate(data, cz::Wrapper::Zlib);
    // Half of the packed bytes: enough to decode something, but the end of the stream is gone.
    const Bytes cut(zlib.begin(), zlib.begin() + zlib.size() / 2);
    EXPECT_THROW(cz::inflate(cut, cz::Wrapper::Zlib, kCap), flash::IOError);
    const Bytes part = cz::inflate(cut, cz::Wrapper::Zlib, kCap, cz::Truncation::Accept);
    ASSERT_GT(part.size(), 0u);
    // Strictly shorter than the source, so the comparison below stays within data and the result
    // cannot be a full decode.
    ASSERT_LT(part.size(), data.size());
    EXPECT_TRUE(std::equal(part.begin(), part.end(), data.begin()));

    // How much input a whole stream used, with bytes after it.
    Bytes tailed = zlib;
    tailed.insert(tailed.end(), {1, 2, 3});
    // Set by inflate to the packed bytes it used. The three bytes appended above must not be
    // counted, and even Reject must not take them for an error.
    size_t consumed = 0;
    EXPECT_EQ(cz::inflate(tailed, cz::Wrapper::Zlib, kCap, cz::Truncation::Reject, &consumed), data);
    EXPECT_EQ(consumed, zlib.size());

    const Bytes lzma = cz::lzmaEncodeAlone(data);
    const Bytes lcut(lzma.begin(), lzma.begin() + lzma.size() / 2);
    EXPECT_THROW(cz::lzmaDecodeAlone(lcut, kCap), flash::IOError);
    const Bytes lpart = cz::lzmaDecodeAlone(lcut, kCap, cz::Truncation::Accept);
    ASSERT_GT(lpart.size(), 0u);
    EXPECT_TRUE(std::equal(lpart.begin(), lpart.end(), data.begin()));
}

TEST(Compression, LzmaFromSeparatePropertiesAndStream) {
    // The layout of LZMA movies: properties, then the raw stream, the size from elsewhere.
    const Bytes data = sample(5000);
    const Bytes alone = cz::lzmaEncodeAlone(data);
    // The encoder's output starts with a 13-byte header: 5 bytes of properties, then 8 bytes for
    // the size. Skipping all 13 leaves the raw stream.
    const std::span<const uint8_t> props(alone.data(), 5), raw(alone.data() + 13, alone.size() - 13);
    EXPECT_EQ(cz::lzmaDecode(props, raw, data.size(), kCap), data);
    // Four bytes of properties are one too few and must be refused, although the stream itself is
    // intact.
    EXPECT_THROW(cz::lzmaDecode(props.subspan(0, 4), raw, data.size(), kCap), flash::IOError);
    // The stated size is true but one over the cap, so the cap wins over the caller's size.
    EXPECT_THROW(cz::lzmaDecode(props, raw, data.size(), data.size() - 1), flash::IOError);
}

// A size that a header announces is the room of one pass; the output stands after the caller's
// headroom. An announced size that lies either way still gives the whole stream, under the cap.
TEST(Compression, AnnouncedRoomAndHeadroom) {
    const Bytes data = sample(300000);
    const Bytes packed = cz::deflate(data, cz::Wrapper::Zlib);
    struct Case { size_t announced; size_t headroom; };
    // Announced sizes that are exact, too small (10 for 300000 bytes), three times too large, and
    // zero. The result has the same length in each case, apart from the headroom.
    for (const auto& c : std::vector<Case>{{data.size(), 0}, {data.size(), 8}, {10, 8}, {data.size() * 3, 0}, {0, 8}}) {
        for (auto truncation : {cz::Truncation::Reject, cz::Truncation::Accept}) {
            const Bytes out = cz::inflate(packed, cz::Wrapper::Zlib, kCap, cz::Room{c.announced, c.headroom}, truncation);
            ASSERT_EQ(out.size(), c.headroom + data.size()) << c.announced << " " << c.headroom;
            EXPECT_TRUE(std::equal(data.begin(), data.end(), out.begin() + static_cast<std::ptrdiff_t>(c.headroom)))
                << c.announced << " " << c.headroom;
        }
    }
    // The cap holds whatever the header says.
    EXPECT_THROW(cz::inflate(packed, cz::Wrapper::Zlib, data.size() - 1, cz::Room{data.size() - 1, 8}), flash::IOError);
    // Here the announced size is far above the cap; in the line before it equals the cap. Both
    // must throw, since the real output is one byte over.
    EXPECT_THROW(cz::inflate(packed, cz::Wrapper::Zlib, data.size() - 1, cz::Room{data.size() * 2, 0}), flash::IOError);

    const Bytes alone = cz::lzmaEncodeAlone(data);
    const std::span<const uint8_t> props(alone.data(), 5), raw(alone.data() + 13, alone.size() - 13);
    const Bytes lz = cz::lzmaDecode(props, raw, data.size(), kCap, cz::Truncation::Reject, 8);
    ASSERT_EQ(lz.size(), 8 + data.size());
    EXPECT_TRUE(std::equal(data.begin(), data.end(), lz.begin() + 8));
}

// Streams without a size share one room between calls: a short stream after a long one, or one
// after a broken one, holds only its own bytes.
TEST(Compression, PassesWithoutASizeHoldOnlyTheirOwnBytes) {
    // 2 MiB against 1000 bytes: if the shared room were not cut to the new stream's length, the
    // small result would carry bytes of the big one.
    const Bytes big = sample(2 << 20), small = sample(1000);
    const Bytes bigPacked = cz::deflate(big, cz::Wrapper::Raw), smallPacked = cz::deflate(small, cz::Wrapper::Raw);
    Bytes broken = bigPacked;
    broken.resize(broken.size() / 2);
    EXPECT_EQ(cz::inflate(bigPacked, cz::Wrapper::Raw, kCap), big);
    EXPECT_EQ(cz::inflate(smallPacked, cz::Wrapper::Raw, kCap), small);
    EXPECT_THROW(cz::inflate(broken, cz::Wrapper::Raw, kCap), flash::IOError);
    // Repeats the small stream straight after the failed one, so that whatever the broken pass
    // decoded before throwing would show up here.
    EXPECT_EQ(cz::inflate(smallPacked, cz::Wrapper::Raw, kCap), small);
    EXPECT_EQ(cz::inflate(bigPacked, cz::Wrapper::Raw, kCap * 2), big) << "a larger cap than before";
}

TEST(Compression, ChecksumsOfKnownTexts) {
    const std::string text = "Wikipedia";
    const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    EXPECT_EQ(cz::adler32(bytes), 0x11E60398u);
    EXPECT_EQ(cz::crc32(bytes), 0xADAAC02Eu);
    // Adler-32 starts its low sum at 1 and its high sum at 0, so empty input gives 1.
    EXPECT_EQ(cz::adler32({}), 1u);
}
