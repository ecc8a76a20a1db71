/*
 * Supplies the runtime's rounding, its minimum and maximum with their rules for NaN and signed
 * zero, and its random numbers. The random functions share one generator, created on first use
 * from the system's entropy; seedRandom() overwrites its state, after which random() repeats the
 * same sequence for the same seed.
 */
#include "flash/core/Math.h"

#include <cmath>
#include <limits>
#include <random>

namespace flash {
namespace {

// xoshiro256** seeded through splitmix64: fast, and the same sequence for the same seed.
struct RandomSource {
    uint64_t s[4];
    explicit RandomSource(uint64_t seed) { reseed(seed); }
    void reseed(uint64_t seed) {
        // The seed moves on before each word is mixed, and the mixing is one to one, so at most
        // one of the four words can be zero. An all-zero state would make next() return 0 forever.
        for (auto& word : s) {
            seed += 0x9E3779B97F4A7C15ull;
            uint64_t z = seed;
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
            word = z ^ (z >> 31);
        }
    }
    static uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    uint64_t next() {
        const uint64_t result = rotl(s[1] * 5, 7) * 9;
        const uint64_t t = s[1] << 17;
        s[2] ^= s[0];
        s[3] ^= s[1];
        s[1] ^= s[2];
        s[0] ^= s[3];
        s[2] ^= t;
        s[3] = rotl(s[3], 45);
        return result;
    }
};

RandomSource& source() {
    static RandomSource r{(static_cast<uint64_t>(std::random_device{}()) << 32) ^ std::random_device{}()};
    return r;
}

}  // namespace

double Math::round(double x) {
    if (!std::isfinite(x)) return x;
    const double f = std::floor(x);
    // x - f is exact for doubles, so 0.49999999999999994 stays 0 (x + 0.5 would round it to 1).
    const double r = (x - f >= 0.5) ? f + 1 : f;
    // -0.5 <= x < 0 rounds to -0, as in the runtime.
    return (r == 0 && std::signbit(x)) ? -0.0 : r;
}

double Math::floor(double x) { return std::floor(x); }
double Math::ceil(double x) { return std::ceil(x); }
double Math::abs(double x) { return std::fabs(x); }

double Math::min(double a, double b) {
    if (std::isnan(a) || std::isnan(b)) return std::numeric_limits<double>::quiet_NaN();
    if (a == b) return std::signbit(a) ? a : b;  // min(0, -0) is -0
    return a < b ? a : b;
}

double Math::max(double a, double b) {
    if (std::isnan(a) || std::isnan(b)) return std::numeric_limits<double>::quiet_NaN();
    // Equal arguments differ at most in the sign of zero, and the one without the sign wins:
    // max(-0, 0) is 0.
    if (a == b) return std::signbit(a) ? b : a;
    return a > b ? a : b;
}

double Math::random() {
    // The top 53 bits fill a double's precision exactly. The largest result is (2^53 - 1) / 2^53,
    // so 1 is never reached.
    return static_cast<double>(source().next() >> 11) * 0x1.0p-53;
}

void Math::seedRandom(uint64_t seed) {
    source().reseed(seed);
}

}  // namespace flash
