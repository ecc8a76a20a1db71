/*
 * Draws bytes from OpenSSL's RAND_bytes through one helper, which throws on failure, so a caller
 * never receives a buffer that was left unfilled.
 */
#include "flash/crypto/SecureRandom.h"

#include <openssl/rand.h>

#include <algorithm>
#include <climits>

#include "flash/core/Error.h"

namespace flash::crypto {
namespace {
void fill(uint8_t* out, size_t count) {
    while (count > 0) {
        // RAND_bytes takes its length as an int, so larger requests go in pieces.
        const int chunk = static_cast<int>(std::min<size_t>(count, INT_MAX));
        if (RAND_bytes(out, chunk) != 1) throw Error(u"The system's random generator failed.");
        out += chunk;
        count -= static_cast<size_t>(chunk);
    }
}
}  // namespace

std::vector<uint8_t> SecureRandom::bytes(size_t count) {
    std::vector<uint8_t> out(count);
    fill(out.data(), count);
    return out;
}

double SecureRandom::number() {
    uint8_t b[8];
    fill(b, sizeof b);
    uint64_t v = 0;
    for (uint8_t x : b) v = v << 8 | x;
    // Dropping 11 of the 64 bits leaves 53, which a double holds exactly, so the result cannot
    // round up to 1.
    return static_cast<double>(v >> 11) * 0x1.0p-53;
}

}  // namespace flash::crypto
