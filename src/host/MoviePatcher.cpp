/*
 * Turns a received movie into an uncompressed, patched one. patch unpacks the body behind eight
 * spare bytes, has NameScan rewrite it in place and fills those bytes with a header last; without
 * a match it returns an empty result.
 */
#include "host/MoviePatcher.h"

#include <cstring>
#include <stdexcept>

#include "flash/core/NumberText.h"
#include "flash/swf/MovieReader.h"
#include "flash/utils/Compression.h"
#include "host/NameScan.h"

namespace host {

namespace {

constexpr size_t kHeader = 8;

// Lowest byte first: 2C 01 00 00 reads as 300. The caller ensures that four bytes exist from `at`.
uint32_t readU32(std::span<const uint8_t> b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

// Leading zeros are kept, so 0x2A gives 0000002a; the fixed width lets signature join two
// checksums without a separator.
void appendHex8(std::u16string& out, uint32_t v) {
    for (int shift = 28; shift >= 0; shift -= 4) out.push_back(u"0123456789abcdef"[(v >> shift) & 0xF]);
}

// The header of an uncompressed movie of `size` bytes in all.
void writeHeader(uint8_t* out, uint8_t version, size_t size) {
    out[0] = 'F';
    out[1] = 'W';
    out[2] = 'S';
    out[3] = version;
    const uint32_t length = static_cast<uint32_t>(size);
    for (int i = 0; i < 4; ++i) out[4 + i] = static_cast<uint8_t>(length >> (8 * i));
}

// The movie reader's unpacking as the patch wants it: every byte the stream holds, under the cap.
flash::swf::MovieReader::Body unpacked(std::span<const uint8_t> input, size_t cap, size_t headroom) {
    // The input must not be empty, as its first byte is read unchecked; looksLikeMovie's minimum
    // of 17 bytes ensures that.
    if (input[0] != 'F' && input[0] != 'C' && input[0] != 'Z') throw std::invalid_argument("not a movie form");
    return flash::swf::MovieReader::unpack(input, {.cap = cap, .lengthBoundsBody = false, .keepPart = false, .headroom = headroom});
}

}  // namespace

bool MoviePatcher::looksLikeMovie(std::span<const uint8_t> input) {
    return input.size() >= 17 && input[1] == 'W' && input[2] == 'S';
}

std::u16string MoviePatcher::signature(std::span<const uint8_t> input) {
    std::u16string out = u"v3:" + flash::intToString(static_cast<int64_t>(input.size())) + u":";
    appendHex8(out, flash::utils::crc32(input));
    appendHex8(out, flash::utils::adler32(input));
    return out;
}

MoviePatcher::Bytes MoviePatcher::body(std::span<const uint8_t> input, size_t cap) {
    return std::move(unpacked(input, cap, 0).bytes);
}

MoviePatcher::Patched MoviePatcher::patch(std::span<const uint8_t> input, size_t cap) {
    Patched out;
    out.movie = std::move(unpacked(input, cap, kHeader).bytes);
    out.matches = patchBody(std::span(out.movie).subspan(kHeader));
    if (out.matches == 0) return {};
    // The size already counts the header: a 100-byte body is written with length 108, the value
    // isWholeOutput compares.
    writeHeader(out.movie.data(), input[3], out.movie.size());
    return out;
}

size_t MoviePatcher::patchBody(std::span<uint8_t> body) { return NameScan::patch(body); }

bool MoviePatcher::isWholeOutput(std::span<const uint8_t> stored) {
    // The size test comes first because the reads after it reach offset 7.
    return stored.size() >= kHeader && stored[0] == 'F' && stored[1] == 'W' && stored[2] == 'S' &&
           readU32(stored, 4) == stored.size();
}

MoviePatcher::Bytes MoviePatcher::uncompressedMovie(uint8_t version, const Bytes& body) {
    Bytes out(kHeader + body.size());
    writeHeader(out.data(), version, out.size());
    // An empty vector's data() may be null, which memcpy must not receive even for zero bytes.
    if (!body.empty()) std::memcpy(out.data() + kHeader, body.data(), body.size());
    return out;
}

}  // namespace host
