// The runtime's Math: rounding as the runtime rounds, and a random source that tests can seed.
#pragma once
#include <cstdint>

namespace flash {

class Math {
public:
    Math() = delete;

    static constexpr double PI = 3.141592653589793;

    // Halves round up (toward +Infinity): round(-2.5) is -2, round(2.5) is 3.
    static double round(double x);
    static double floor(double x);
    static double ceil(double x);
    static double abs(double x);
    // NaN when either is NaN.
    static double min(double a, double b);
    static double max(double a, double b);
    // Uniform in [0, 1).
    static double random();
    // Makes the sequence of random() repeatable.
    static void seedRandom(uint64_t seed);
};

}  // namespace flash
