/*
 * Pins the rounding of three byte conversions: KB rounds up, MB text goes to the nearest tenth,
 * and whole MB drops the fraction.
 */
#include "host/ByteSizes.h"

#include <gtest/gtest.h>

namespace host {

TEST(ByteSizes, KbRoundsUpAndNoDataIsZero) {
    struct Case { int64_t bytes; int64_t kb; };
    for (const auto& c : std::vector<Case>{{-1, 0}, {0, 0}, {1, 1}, {1024, 1}, {1025, 2},
                                           {262143, 256}, {262144, 256}, {262145, 257}, {300000, 293}})
        EXPECT_EQ(kbOf(c.bytes), c.kb) << c.bytes;
}

TEST(ByteSizes, MbTextToTheNearestTenthHalvesUp) {
    struct Case { int64_t bytes; std::u16string text; };
    // 262144 bytes are exactly 0.25 MB and round up to 0.3, while one byte less gives 0.2. A tenth
    // of zero is not written, so 9.99 becomes "10 MB".
    for (const auto& c : std::vector<Case>{{0, u"0 MB"}, {1048576, u"1 MB"}, {1572864, u"1.5 MB"},
                                           {262144, u"0.3 MB"}, {262143, u"0.2 MB"}, {52428, u"0 MB"},
                                           {1048576 * 10 - 1, u"10 MB"}})
        EXPECT_EQ(mbText(c.bytes), c.text) << c.bytes;
}

TEST(ByteSizes, WholeMbDropsTheFraction) {
    EXPECT_EQ(wholeMbOf(900 * 1024), 0);
    EXPECT_EQ(wholeMbOf(5767168), 5);  // 5.5 MB
}

}  // namespace host
