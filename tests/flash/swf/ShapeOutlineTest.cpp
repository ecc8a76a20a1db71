// Shape edges become closed fill outlines and line paths, in pixels.
#include <gtest/gtest.h>

#include "flash/swf/ShapeOutline.h"

using namespace flash::swf;
using Kind = PathCommand::Kind;

namespace {

StyleChange change(std::optional<uint32_t> fill0, std::optional<uint32_t> fill1, std::optional<uint32_t> line,
                   std::optional<std::pair<int32_t, int32_t>> move = std::nullopt) {
    StyleChange c;
    c.fill0 = fill0;
    c.fill1 = fill1;
    c.line = line;
    if (move) c.moveX = move->first, c.moveY = move->second;
    return c;
}

Shape squareShape() {
    Shape s;
    s.styles.fills = {FillStyle{}, FillStyle{}};
    s.styles.lines = {LineStyle{}};
    return s;
}

}  // namespace

TEST(ShapeOutline, EdgesJoinIntoClosedOutlinesWhicheverSideHoldsTheFill) {
    // Square A (style 1, one pixel) comes in three pieces out of order, one with its fill on the
    // left of the edge; square B (style 2) is drawn backwards with its fill on the left throughout.
    Shape s = squareShape();
    s.records = {change(std::nullopt, 1, std::nullopt, std::pair{0, 0}), StraightEdge{20, 0}, StraightEdge{0, 20},
                 change(1, 0, std::nullopt, std::pair{0, 0}), StraightEdge{0, 20},
                 change(0, 1, std::nullopt, std::pair{20, 20}), StraightEdge{-20, 0},
                 change(2, 0, std::nullopt, std::pair{100, 0}), StraightEdge{0, 20}, StraightEdge{20, 0},
                 StraightEdge{0, -20}, StraightEdge{-20, 0}};
    const auto outline = ShapeOutline::of(s);
    ASSERT_EQ(outline.layers.size(), 1u);
    ASSERT_EQ(outline.layers[0].fills.size(), 2u);
    const std::vector<PathCommand> a = {{Kind::Move, 0, 0}, {Kind::Line, 1, 0}, {Kind::Line, 1, 1},
                                        {Kind::Line, 0, 1}, {Kind::Line, 0, 0}};
    EXPECT_EQ(outline.layers[0].fills[0].path, a);
    const std::vector<PathCommand> b = {{Kind::Move, 5, 1}, {Kind::Line, 5, 0}, {Kind::Line, 6, 0},
                                        {Kind::Line, 6, 1}, {Kind::Line, 5, 1}};
    EXPECT_EQ(outline.layers[0].fills[1].path, b);  // turned round: clockwise like A
    EXPECT_TRUE(outline.layers[0].strokes.empty());
}

TEST(ShapeOutline, CurvesLinesAndLayers) {
    Shape s = squareShape();
    ShapeStyles next;
    next.fills = {FillStyle{}};
    StyleChange layer2 = change(std::nullopt, 1, std::nullopt, std::pair{0, 0});
    layer2.newStyles = next;
    s.records = {change(std::nullopt, std::nullopt, 1, std::pair{0, 0}), StraightEdge{40, 0},
                 CurvedEdge{20, 0, 0, 20},
                 change(std::nullopt, std::nullopt, std::nullopt, std::pair{200, 200}), StraightEdge{20, 0},
                 change(std::nullopt, std::nullopt, 7),  // a line style past the array draws nothing
                 StraightEdge{20, 0}, layer2, StraightEdge{20, 0}, StraightEdge{0, 20}, StraightEdge{-20, -20}};
    const auto outline = ShapeOutline::of(s);
    ASSERT_EQ(outline.layers.size(), 2u);
    const auto& strokes = outline.layers[0].strokes;
    ASSERT_EQ(strokes.size(), 2u);  // the move breaks the line into two paths
    EXPECT_EQ(strokes[0].path.size(), 3u);
    EXPECT_EQ(strokes[0].path[2], (PathCommand{Kind::Curve, 3, 1, 3, 0}));
    EXPECT_EQ(strokes[1].path.size(), 2u);
    ASSERT_EQ(outline.layers[1].fills.size(), 1u);
    EXPECT_EQ(outline.layers[1].fills[0].style, &std::get<StyleChange>(s.records[7]).newStyles->fills[0]);
}
