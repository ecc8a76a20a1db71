#include "host/MoviePatcher.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "flash/core/NumberText.h"
#include "flash/utils/Compression.h"
#include "host/CacheNames.h"

namespace host {

namespace {

uint32_t readU32(std::span<const uint8_t> b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

}  // namespace

bool MoviePatcher::looksLikeMovie(std::span<const uint8_t> input) {
    return input.size() >= 17 && input[1] == 'W' && input[2] == 'S';
}

std::u16string MoviePatcher::signature(std::span<const uint8_t> input) {
    return u"v2:" + flash::intToString(static_cast<int64_t>(input.size())) + u":" + HashPair::of(input).text();
}

MoviePatcher::Bytes MoviePatcher::body(std::span<const uint8_t> input, size_t cap) {
    switch (input[0]) {
        case 'F':
            return Bytes(input.begin() + 8, input.end());
        case 'C':
            return flash::utils::inflate(input.subspan(8), flash::utils::Wrapper::Zlib, cap);
        case 'Z': {
            const uint32_t length = readU32(input, 4);
            // The header counts itself; a length below 8 gives a size the decoder then refuses.
            const uint64_t unpacked = length >= 8 ? uint64_t(length - 8) : 0;
            return flash::utils::lzmaDecode(input.subspan(12, 5), input.subspan(17), unpacked, cap);
        }
        default:
            throw std::invalid_argument("not a movie form");
    }
}

size_t MoviePatcher::patchBody(Bytes& body) {
    constexpr size_t n = sizeof(PATTERN);
    size_t count = 0;
    auto it = body.begin();
    while (true) {
        it = std::search(it, body.end(), std::begin(PATTERN), std::end(PATTERN));
        if (it == body.end()) break;
        it[n - 1] = PATCHED_LAST;
        ++count;
        it += n;
    }
    return count;
}

bool MoviePatcher::isWholeOutput(std::span<const uint8_t> stored) {
    return stored.size() >= 8 && stored[0] == 'F' && stored[1] == 'W' && stored[2] == 'S' &&
           readU32(stored, 4) == stored.size();
}

MoviePatcher::Bytes MoviePatcher::uncompressedMovie(uint8_t version, const Bytes& body) {
    Bytes out(8 + body.size());
    out[0] = 'F';
    out[1] = 'W';
    out[2] = 'S';
    out[3] = version;
    const uint32_t length = static_cast<uint32_t>(body.size() + 8);
    for (int i = 0; i < 4; ++i) out[4 + i] = static_cast<uint8_t>(length >> (8 * i));
    if (!body.empty()) std::memcpy(out.data() + 8, body.data(), body.size());
    return out;
}

}  // namespace host
