/*
 * Measures display objects in different coordinate spaces and tests points and objects against
 * them. Bounds and hits are worked out from vector shapes, through the transforms of the objects
 * on the way, and are then limited by masks and clip layers. A mask is paired with one object by
 * setMask; a clip layer instead covers a range of timeline depths, so the pairing has to follow
 * when children are placed, replaced or removed.
 */
#include <gtest/gtest.h>

#include "flash/core/Player.h"
#include "flash/display/Shape.h"
#include "flash/display/Sprite.h"
#include "flash/display/Stage.h"

using namespace flash;
using namespace flash::display;

namespace {

// A filled box without a stroke, so getBounds and getRect agree on it. The position is drawn into
// the shape, and the object's own x and y stay 0.
std::shared_ptr<Sprite> box(double x, double y, double w, double h) {
    auto s = create<Sprite>();
    s->graphics()->beginFill(0xFF0000);
    s->graphics()->drawRect(x, y, w, h);
    s->graphics()->endFill();
    return s;
}

std::u16string str(const std::shared_ptr<geom::Rectangle>& r) {
    return r->toString();
}

}  // namespace

TEST(Bounds, StrokesCountInGetBoundsButNotInGetRect) {
    auto s = create<Shape>();
    s->graphics()->lineStyle(4, 0);
    s->graphics()->beginFill(0xFF);
    s->graphics()->drawRect(10, 10, 20, 10);
    // Half of the 4-pixel stroke lies outside each edge: x is 10 - 2 = 8 and the width is 20 + 4 =
    // 24.
    EXPECT_EQ(str(s->getBounds(s)), u"(x=8, y=8, w=24, h=14)");
    EXPECT_EQ(str(s->getRect(s)), u"(x=10, y=10, w=20, h=10)");
    EXPECT_DOUBLE_EQ(s->width(), 24);
    // Curves count by their extent, not their control points.
    auto c = create<Shape>();
    c->graphics()->beginFill(0);
    c->graphics()->moveTo(0, 0);
    c->graphics()->curveTo(50, 100, 100, 0);
    // The curve is highest halfway along, at 2 * 0.5 * 0.5 * 100 = 50, while its control point is
    // at 100.
    EXPECT_EQ(str(c->getRect(c)), u"(x=0, y=0, w=100, h=50)");
    auto circle = create<Shape>();
    circle->graphics()->beginFill(0);
    circle->graphics()->drawCircle(50, 50, 10);
    const auto r = circle->getRect(circle);
    EXPECT_NEAR(r->x, 40, 1e-9);
    EXPECT_NEAR(r->width, 20, 1e-9);
}

TEST(Bounds, InAnySpaceThroughTransforms) {
    Player player;
    auto stage = Stage::current();
    auto parent = create<Sprite>();
    parent->setX(100);
    parent->setScaleX(2);
    stage->addChild(parent);
    auto child = box(0, 0, 10, 20);
    child->setX(5);
    child->setRotation(90);
    parent->addChild(child);
    // Rotated by 90 degrees the 10 x 20 box spans x -20..0 and y 0..10 around its origin.
    EXPECT_EQ(str(child->getBounds(parent)), u"(x=-15, y=0, w=20, h=10)");
    // The parent doubles x and adds 100: -15 becomes 70 and the width of 20 becomes 40. The height
    // is not scaled.
    EXPECT_EQ(str(child->getBounds(stage)), u"(x=70, y=0, w=40, h=10)");
    // A null target gives the bounds in the child's own space.
    EXPECT_EQ(str(child->getBounds(nullptr)), u"(x=0, y=0, w=10, h=20)");
    EXPECT_EQ(str(parent->getBounds(child)), u"(x=0, y=0, w=10, h=20)");
    // Turned by 90 degrees, (10, 0) becomes (0, 10); the child's x makes it (5, 10), and the
    // parent's scale and x make it (110, 10).
    auto p = child->localToGlobal(create<geom::Point>(10, 0));
    EXPECT_NEAR(p->x, 110, 1e-9);
    EXPECT_NEAR(p->y, 10, 1e-9);
    auto back = child->globalToLocal(p);
    EXPECT_NEAR(back->x, 10, 1e-9);
    EXPECT_NEAR(back->y, 0, 1e-9);
    auto empty = create<Sprite>();
    parent->addChild(empty);
    EXPECT_EQ(str(empty->getBounds(stage)), u"(x=0, y=0, w=0, h=0)");
}

TEST(Bounds, WidthAndHeightSettersScale) {
    auto s = box(0, 0, 40, 10);
    s->setWidth(100);
    EXPECT_DOUBLE_EQ(s->scaleX(), 2.5);
    EXPECT_DOUBLE_EQ(s->width(), 100);
    s->setScaleX(-1);
    // The setter works on the size of the scale and keeps its sign: 80 / 40 = 2 gives -2.
    s->setWidth(80);  // a mirrored object stays mirrored
    EXPECT_DOUBLE_EQ(s->scaleX(), -2);
    s->setRotation(180);
    s->setWidth(120);  // turned half round, the box still spans its width
    EXPECT_NEAR(s->width(), 120, 1e-9);
    EXPECT_NEAR(s->scaleX(), -3, 1e-9);
    auto empty = create<Sprite>();
    // The width is 0, so no factor could reach 50 and the scale is left alone.
    empty->setWidth(50);  // nothing to scale
    EXPECT_DOUBLE_EQ(empty->scaleX(), 1);
    // Angles are kept in the half-turn range around 0, so 270 reads back as -90.
    s->setRotation(270);
    EXPECT_DOUBLE_EQ(s->rotation(), -90);
}

TEST(Bounds, AMaskLimitsTheBoundsOfWhatItMasks) {
    auto parent = create<Sprite>();
    auto content = box(0, 0, 100, 100);
    auto mask = box(20, 30, 10, 10);
    parent->addChild(content);
    parent->addChild(mask);
    content->setMask(mask);
    EXPECT_EQ(str(parent->getRect(parent)), u"(x=20, y=30, w=10, h=10)");
    mask->setX(50);  // the mask's own place counts, wherever it is
    EXPECT_EQ(str(parent->getRect(parent)), u"(x=70, y=30, w=10, h=10)");
    content->setMask(nullptr);
    EXPECT_EQ(str(parent->getRect(parent)), u"(x=0, y=0, w=100, h=100)");
}

TEST(HitTest, BoundingBoxAgainstShape) {
    Player player;
    auto stage = Stage::current();
    auto ring = create<Sprite>();
    ring->graphics()->beginFill(0);
    ring->graphics()->drawCircle(50, 50, 40);
    // The centre is at stage (150, 50). A point hits when its distance from there is between 20
    // and 40: (120, 50) is 30 away, while (115, 15) is about 49.5 away yet inside the box that
    // starts at (110, 10).
    ring->graphics()->drawCircle(50, 50, 20);  // even-odd: a hole in the middle
    ring->setX(100);
    stage->addChild(ring);
    struct Case {
        double x, y;
        bool box, shape;
    };
    for (const auto& c : std::vector<Case>{{150, 50, true, false},     // the hole
                                           {115, 15, true, false},     // the box's corner, outside the circle
                                           {120, 50, true, true},      // on the ring
                                           {95, 50, false, false}}) {  // outside everything
        EXPECT_EQ(ring->hitTestPoint(c.x, c.y, false), c.box) << c.x << "," << c.y;
        EXPECT_EQ(ring->hitTestPoint(c.x, c.y, true), c.shape) << c.x << "," << c.y;
    }
    auto mask = box(100, 0, 25, 100);
    stage->addChild(mask);
    ring->setMask(mask);
    EXPECT_TRUE(ring->hitTestPoint(120, 50, true));
    EXPECT_FALSE(ring->hitTestPoint(180, 50, true));  // on the ring, but outside the mask
    auto hidden = box(0, 0, 10, 10);
    ring->addChild(hidden);
    hidden->setVisible(false);
    // The point is inside the mask and outside the ring, so the invisible child is the one thing
    // that could be hit there.
    EXPECT_FALSE(ring->hitTestPoint(105, 5, true));
}

TEST(HitTest, ObjectsOverlapByTheirStageBounds) {
    Player player;
    auto stage = Stage::current();
    auto a = box(0, 0, 10, 10), b = box(0, 0, 10, 10);
    stage->addChild(a);
    stage->addChild(b);
    b->setX(9);
    EXPECT_TRUE(a->hitTestObject(b));
    // The boxes now share an edge at x = 10, and touching does not count as overlapping.
    b->setX(10);
    EXPECT_FALSE(a->hitTestObject(b));
    b->setX(0);
    b->setY(5);
    b->setRotation(45);
    EXPECT_TRUE(b->hitTestObject(a));
}

// A timeline's clip layer at depth 2 over depths 3 and 4, a depth above it, and one placed by code.
struct ClipScene {
    std::shared_ptr<Sprite> parent = create<Sprite>();
    std::shared_ptr<Sprite> clip = box(0, 0, 50, 50), inside = box(0, 0, 100, 100), nested = box(0, 0, 100, 100),
                            above = box(0, 0, 100, 100), byCode = box(0, 0, 100, 100);
    ClipScene() {
        // The clip layer reaches up to and including this depth, so from its place at 2 it covers
        // depths 3 and 4.
        clip->setClipDepth(4);
        parent->placeAtDepth(box(0, 0, 10, 10), 1);
        parent->placeAtDepth(clip, 2);
        parent->placeAtDepth(inside, 3);
        parent->placeAtDepth(nested, 4);
        parent->placeAtDepth(above, 5);
        // Added without a timeline depth, so no range covers it although it is drawn above the
        // clip layer.
        parent->addChild(byCode);
    }
};

TEST(ClipLayers, TheRangeGoesByDepthAndFollowsChangesToIt) {
    ClipScene s;
    EXPECT_EQ(s.inside->clipMask(), s.clip.get());
    EXPECT_EQ(s.nested->clipMask(), s.clip.get());
    EXPECT_EQ(s.above->clipMask(), nullptr);
    EXPECT_EQ(s.byCode->clipMask(), nullptr);
    EXPECT_TRUE(s.clip->isMask());

    // A clip layer inside another's range clips what it covers within both.
    auto inner = box(0, 0, 20, 20);
    inner->setClipDepth(4);
    s.parent->placeAtDepth(inner, 3);  // takes the place of `inside`
    EXPECT_EQ(s.inside->clipMask(), nullptr);  // off the list
    // The innermost layer is the direct mask. It is itself masked by the outer one, and through
    // that chain both limit what is nested.
    EXPECT_EQ(s.nested->clipMask(), inner.get());
    EXPECT_EQ(inner->clipMask(), s.clip.get());

    s.clip->setClipDepth(5);  // a wider range
    EXPECT_EQ(s.above->clipMask(), s.clip.get());
    // Taking the outer layer away undoes its own pairings and leaves those of the inner layer.
    s.parent->removeChild(s.clip);
    EXPECT_EQ(s.above->clipMask(), nullptr);
    EXPECT_EQ(inner->clipMask(), nullptr);
    EXPECT_EQ(s.nested->clipMask(), inner.get());
    inner->setClipDepth(0);  // an ordinary object again
    EXPECT_EQ(s.nested->clipMask(), nullptr);
    EXPECT_FALSE(inner->isMask());
}

TEST(ClipLayers, TheyLimitHitsAndBoundsAndAreNotHitThemselves) {
    Player player;
    auto stage = Stage::current();
    ClipScene s;
    // Neither of these is clipped and both fill 100 x 100, so they would take the hit expected to
    // miss at (60, 60).
    s.parent->removeChild(s.above);
    s.parent->removeChild(s.byCode);
    stage->addChild(s.parent);
    EXPECT_TRUE(s.inside->hitTestPoint(40, 40, true));
    EXPECT_FALSE(s.inside->hitTestPoint(60, 40, true));  // outside the clip layer
    EXPECT_TRUE(s.parent->hitTestPoint(40, 40, true));
    EXPECT_FALSE(s.parent->hitTestPoint(60, 60, true));
    // An object's own bounds ignore the clip layer above it; the limit applies when its parent
    // gathers them.
    EXPECT_EQ(str(s.inside->getRect(s.parent)), u"(x=0, y=0, w=100, h=100)");
    EXPECT_EQ(str(s.parent->getRect(s.parent)), u"(x=0, y=0, w=50, h=50)");
    // The clip layer alone, with nothing under it in its range, is still no target.
    s.parent->removeChild(s.inside);
    s.parent->removeChild(s.nested);
    // Removes the small box at depth 1, which also covers (5, 5), so that the clip layer alone
    // remains under that point.
    s.parent->removeChildAt(0);
    EXPECT_FALSE(s.parent->hitTestPoint(5, 5, true));
}
