/*
 * Checks what a Graphics reports about shapes drawn into it: bounds, read as text with or without
 * the line's width, and whether a point hits the drawing. Paths, a styled line and a rounded
 * rectangle are drawn first and then probed with points inside, outside and on the edge.
 */
#include <gtest/gtest.h>

#include "flash/core/Error.h"
#include "flash/display/Graphics.h"

using namespace flash;
using namespace flash::display;

namespace {

std::u16string boundsOf(const Graphics& g, bool strokes) {
    return geom::Rectangle(g.bounds(strokes)).toString();
}

}  // namespace

TEST(Graphics, PathsWindingAndLinesHitAsDrawn) {
    // Two overlapping squares in one path: even-odd leaves the overlap empty, non-zero fills it.
    const std::vector<int32_t> commands = {1, 2, 2, 2, 2, 4, 5, 5, 5, 5};
    // Commands 1 and 2 take one x, y pair. Commands 4 and 5 take four numbers and use only the
    // last two, so "0, 0, 30, 10" is a line to (30, 10).
    const std::vector<double> data = {0,  0,  20, 0,  20, 20, 0,  20, 0,  0,  0,  0,  10, 10, 0, 0,
                                      30, 10, 0,  0,  30, 30, 0,  0,  10, 30, 0,  0,  10, 10};
    for (const auto& [winding, overlapFilled] : {std::pair{u"evenOdd", false}, std::pair{u"nonZero", true}}) {
        Graphics g;
        g.beginFill(0);
        g.drawPath(commands, data, winding);
        EXPECT_EQ(g.hits(15, 15), overlapFilled);
        EXPECT_TRUE(g.hits(5, 5));
        EXPECT_TRUE(g.hits(25, 25));
        EXPECT_EQ(boundsOf(g, false), u"(x=0, y=0, w=30, h=30)");
    }
    Graphics truncated;
    truncated.beginFill(0);
    truncated.drawPath({1, 2, 2}, {0, 0, 10, 0, 10});  // the last command lacks a coordinate
    EXPECT_EQ(boundsOf(truncated, false), u"(x=0, y=0, w=10, h=0)");

    Graphics line;
    line.lineStyle(6, 0xFF0000);
    line.moveTo(0, 50);
    line.lineTo(100, 50);
    EXPECT_TRUE(line.hits(50, 52));
    EXPECT_FALSE(line.hits(50, 60));
    // Half of the width 6 lies on each side and past each end: x from 0-3 to 100+3, y from 50-3 to
    // 50+3.
    EXPECT_EQ(boundsOf(line, true), u"(x=-3, y=47, w=106, h=6)");
    EXPECT_EQ(boundsOf(line, false), u"(x=0, y=50, w=100, h=0)");
}

TEST(Graphics, OnlyStyledDrawingCountsAndClearForgetsAll) {
    Graphics g;
    g.moveTo(500, 500);
    g.lineTo(600, 600);  // neither fill nor line: nothing drawn
    EXPECT_TRUE(g.empty());
    g.beginFill(0x00FF00, 0.5);
    g.drawRoundRect(10, 10, 40, 20, 10);
    g.endFill();
    g.drawCircle(0, 0, 5);  // after endFill, without a line style: nothing
    EXPECT_EQ(boundsOf(g, true), u"(x=10, y=10, w=40, h=20)");
    // The corner ellipse is 10 wide, so its radius is 5 around (15, 15); this point is about 6.4
    // away.
    EXPECT_FALSE(g.hits(10.5, 10.5));  // the rounded corner is cut away
    EXPECT_TRUE(g.hits(30, 20));
    g.clear();
    EXPECT_TRUE(g.empty());
    EXPECT_EQ(boundsOf(g, true), u"(x=0, y=0, w=0, h=0)");
    EXPECT_THROW(g.beginGradientFill(u"conic", {0}, {1}, {0}), ArgumentError);
}
