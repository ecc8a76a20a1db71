/*
 * Exercises the search for a ten-byte name in a movie's body, the change of its last byte, and the
 * unpacking and repacking around it. Inputs are built by hand: three signature letters, a version
 * byte, a four-byte little-endian length, then a body that is plain (FWS), zlib (CWS) or LZMA
 * (ZWS). The method patch joins the steps that body, patchBody and uncompressedMovie do singly, so
 * its result is checked against theirs. The signature and the shape check work on the bytes as
 * received, before any unpacking.
 */
#include "host/MoviePatcher.h"

#include <gtest/gtest.h>

#include <string>

#include "flash/core/Error.h"
#include "flash/utils/Compression.h"

namespace host {

namespace {

using Bytes = MoviePatcher::Bytes;

Bytes bytesOf(const std::string& s) { return Bytes(s.begin(), s.end()); }
// The first byte, 9, is the length of the name that follows, as bytecode string tables store it.
// It is part of the match.
const std::string kName = std::string("\x09loadBytes", 10);

}  // namespace

TEST(MoviePatcher, PatchesEveryMatchWhereverItStands) {
    struct Case { std::string body; size_t matches; std::string patched; };
    const std::string z = std::string("\x09loadByteZ", 10);
    // The replacement has the same length, so nothing behind a match moves and the length byte
    // stays true. "loadBytes2" holds the same nine letters but starts with 10 instead of 9, so it
    // stays as it is; the last case is one byte short of a name.
    const std::vector<Case> cases = {
        {"abc", 0, "abc"},
        {"", 0, ""},
        {kName, 1, z},                                  // the whole body
        {"xx" + kName, 1, "xx" + z},                    // ends on the body's last byte
        {kName + "x" + kName + kName, 3, z + "x" + z + z},
        {std::string("\x0aloadBytes2", 11), 0, std::string("\x0aloadBytes2", 11)},  // a longer name
        {kName.substr(0, 9), 0, kName.substr(0, 9)},
    };
    for (const auto& c : cases) {
        Bytes body = bytesOf(c.body);
        EXPECT_EQ(MoviePatcher::patchBody(body), c.matches);
        EXPECT_EQ(body, bytesOf(c.patched));
        EXPECT_EQ(MoviePatcher::patchBody(body), 0u);  // a patched body holds no match
    }
}

// The lane-wise scan against a plain search, over bodies where names stand at every offset
// around the sixteen-byte blocks, next to their first and last bytes alone.
TEST(MoviePatcher, ScanFindsWhatAPlainSearchFinds) {
    const std::string z = std::string("\x09loadByteZ", 10);
    // A body of n bytes has n - 9 places where a name can start: 25 gives 16, exactly one block,
    // and 26 gives 17, one more than a block.
    for (size_t size : {9u, 10u, 25u, 26u, 40u, 333u}) {
        for (size_t at = 0; at + 10 <= size; ++at) {
            // The filler uses just the name's first and last byte values, so a scan that compares
            // only one end would report false matches.
            std::string text(size, '\x09');
            for (size_t i = 1; i < size; i += 3) text[i] = 's';
            text.replace(at, 10, kName);
            // The second name follows after one filler byte, at offset 11, and needs 11 + 10 = 21
            // bytes from the first name's start.
            if (at + 21 <= size) text.replace(at + 11, 10, kName);
            std::string expected = text;
            size_t matches = 0;
            // Replacing while searching is fine here: the byte 9 stands only at the start of a
            // name, so two matches cannot overlap.
            for (size_t i = 0; i + 10 <= expected.size(); ++i)
                if (expected.compare(i, 10, kName) == 0) {
                    expected.replace(i, 10, z);
                    ++matches;
                }
            Bytes body = bytesOf(text);
            EXPECT_EQ(MoviePatcher::patchBody(body), matches) << size << " " << at;
            EXPECT_EQ(body, bytesOf(expected)) << size << " " << at;
        }
    }
}

// The patch unpacks once, straight into the output movie: header, then the patched body.
TEST(MoviePatcher, PatchMakesTheWholeOutput) {
    const Bytes body = bytesOf("head " + kName + " tail");
    Bytes cws = bytesOf("CWS\x09");
    cws.insert(cws.end(), {3, 0, 0, 0});  // a length field far too small does not matter
    const Bytes z = flash::utils::deflate(body, flash::utils::Wrapper::Zlib);
    cws.insert(cws.end(), z.begin(), z.end());
    Bytes patchedBody = body;
    MoviePatcher::patchBody(patchedBody);
    const MoviePatcher::Patched p = MoviePatcher::patch(cws);
    EXPECT_EQ(p.matches, 1u);
    EXPECT_EQ(p.movie, MoviePatcher::uncompressedMovie(9, patchedBody));
    // An empty movie means that nothing had to change, so a caller goes on using the bytes it
    // already has.
    EXPECT_TRUE(MoviePatcher::patch(MoviePatcher::uncompressedMovie(9, patchedBody)).movie.empty()) << "no match, no copy";
    // The unpacked body is 5 + 10 + 5 = 20 bytes, over the limit of 5.
    EXPECT_THROW(MoviePatcher::patch(cws, 5), flash::IOError);
}

TEST(MoviePatcher, BodyOfEachForm) {
    const Bytes body = bytesOf("body of a movie " + kName);
    Bytes fws = bytesOf("FWS\x0a");
    fws.insert(fws.end(), {0, 0, 0, 0});
    fws.insert(fws.end(), body.begin(), body.end());
    EXPECT_EQ(MoviePatcher::body(fws), body);

    Bytes cws = bytesOf("CWS\x0a");
    cws.insert(cws.end(), {0xff, 0xff, 0, 0});  // a wrong length field does not matter
    const Bytes z = flash::utils::deflate(body, flash::utils::Wrapper::Zlib);
    cws.insert(cws.end(), z.begin(), z.end());
    EXPECT_EQ(MoviePatcher::body(cws), body);

    const Bytes alone = flash::utils::lzmaEncodeAlone(body);  // 5 properties, 8 size, stream
    Bytes zws = bytesOf("ZWS\x0a");
    // The stream's own eight-byte size is left out below, so the unpacked size stands only here,
    // with the eight header bytes counted in.
    const uint32_t length = static_cast<uint32_t>(body.size() + 8);
    for (int i = 0; i < 4; ++i) zws.push_back(static_cast<uint8_t>(length >> (8 * i)));
    zws.insert(zws.end(), {0, 0, 0, 0});  // compressed length, not read
    zws.insert(zws.end(), alone.begin(), alone.begin() + 5);
    zws.insert(zws.end(), alone.begin() + 13, alone.end());
    EXPECT_EQ(MoviePatcher::body(zws), body);

    // The LZMA stream starts at 8 + 4 + 5 = 17, so both changed bytes lie inside it and leave
    // header and properties intact.
    zws[20] ^= 0x55;
    zws[24] ^= 0xAA;
    EXPECT_THROW(MoviePatcher::body(zws), flash::IOError);
}

TEST(MoviePatcher, DecompressionIsCapped) {
    const Bytes big(1 << 20, 'a');
    Bytes cws = bytesOf("CWS\x0a");
    cws.insert(cws.end(), {0, 0, 0x10, 0});
    const Bytes z = flash::utils::deflate(big, flash::utils::Wrapper::Zlib);
    cws.insert(cws.end(), z.begin(), z.end());
    EXPECT_THROW(MoviePatcher::body(cws, 1000), flash::IOError);
    // The limit is inclusive: a body of exactly that many bytes still unpacks.
    EXPECT_EQ(MoviePatcher::body(cws, big.size()).size(), big.size());
}

TEST(MoviePatcher, OutputIsUncompressedWithItsRealLength) {
    const Bytes out = MoviePatcher::uncompressedMovie(10, bytesOf("abcd"));
    // The length field counts the header too: 8 + 4 = 12.
    EXPECT_EQ(out, (Bytes{'F', 'W', 'S', 10, 12, 0, 0, 0, 'a', 'b', 'c', 'd'}));
}

TEST(MoviePatcher, SignatureNamesLengthAndHashesOfTheReceivedBytes) {
    const Bytes a = bytesOf("CWS\x0a-some-bytes-here");
    Bytes b = a;
    // One bit differs and the length does not, so only the checksums can tell the two inputs
    // apart.
    b.back() ^= 1;
    const std::u16string sa = MoviePatcher::signature(a);
    EXPECT_EQ(sa.rfind(u"v3:20:", 0), 0u);
    ASSERT_EQ(sa.size(), 6u + 16u) << "two checksums of eight digits each";
    EXPECT_EQ(sa.find_first_not_of(u"0123456789abcdef", 6), std::u16string::npos);
    // With no input the checksums are 0 and 1, and the leading zeros are kept.
    EXPECT_EQ(MoviePatcher::signature(bytesOf("")), u"v3:0:0000000000000001");
    EXPECT_NE(sa, MoviePatcher::signature(b));
    EXPECT_EQ(sa, MoviePatcher::signature(a));
}

TEST(MoviePatcher, OnlyMovieShapedInputsAreRead) {
    // The shortest accepted input has 17 bytes.
    EXPECT_FALSE(MoviePatcher::looksLikeMovie(bytesOf("FWS" + std::string(13, '\0'))));  // 16 bytes
    EXPECT_TRUE(MoviePatcher::looksLikeMovie(bytesOf("FWS" + std::string(14, '\0'))));
    EXPECT_FALSE(MoviePatcher::looksLikeMovie(bytesOf("FXS" + std::string(14, '\0'))));
    // An unknown signature is reported as a bad argument, unlike damaged or oversized data, which
    // gives an IOError.
    EXPECT_THROW(MoviePatcher::body(bytesOf("QWS" + std::string(14, '\0'))), std::invalid_argument);
}

}  // namespace host
