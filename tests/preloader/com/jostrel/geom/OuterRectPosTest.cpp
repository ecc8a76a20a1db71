/*
 * Runs placement modes through getPos: mode 1 centres across, (100 - 31) / 2 = 34.5 with the half
 * kept, and ignores posX; mode 5 returns the stored position; modes 6 and 0 give the origin.
 */
#include <gtest/gtest.h>

#include "com/jostrel/geom/OuterRectPos.h"

using com::jostrel::geom::OuterRectPos;

TEST(OuterRectPos, CentresAcrossForLockTAndPlacesForLockTL) {
    struct Case {
        int mode, posX, posY, sourceW, outerW;
        double x, y;
    };
    for (const auto& c : {Case{1, 0, 4, 31, 100, 34.5, 4}, Case{1, -5, 2, 20, 100, 35, 2}, Case{5, 7, 8, 31, 100, 7, 8},
                          Case{6, 7, 8, 31, 100, 0, 0}, Case{0, 7, 8, 31, 100, 0, 0}}) {
        auto p = OuterRectPos(c.posX, c.posY, c.mode).getPos(c.sourceW, 999, c.outerW, 999);
        EXPECT_EQ(p->x, c.x) << "mode " << c.mode;
        EXPECT_EQ(p->y, c.y) << "mode " << c.mode;
    }
}
