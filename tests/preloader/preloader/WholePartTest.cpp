/*
 * Checks that preloader::wholePart turns a double into an int32_t by cutting the fraction toward
 * zero, holding finite values outside the range at its nearer end and giving 0 for both infinities
 * and NaN.
 */
#include "preloader/WholePart.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

TEST(WholePart, TowardZeroWithinThe32BitRangeAndZeroForNoNumber) {
    const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double value;
        int32_t whole;
    };
    // The lowest int32_t is written as -2147483647 - 1 because 2147483648 by itself does not fit
    // an int.
    for (const auto& c : std::vector<Case>{{37.5, 37},
                                           {-3.9, -3},
                                           {0.999, 0},
                                           {2147483647.9, 2147483647},
                                           {3e9, 2147483647},
                                           {-1e10, -2147483647 - 1},
                                           {inf, 0},
                                           {-inf, 0},
                                           {nan, 0}})
        EXPECT_EQ(preloader::wholePart(c.value), c.whole) << c.value;
}
