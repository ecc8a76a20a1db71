/*
 * Pins down the arithmetic of the geometry classes with small worked cases: the order in which
 * transforms combine, which edges belong to a rectangle, and what singular or zero-length input
 * gives. Exact results are compared as strings or doubles, while results that pass through
 * rotation or inversion are allowed a tiny error. The last test reaches the same classes by name,
 * through boxed arguments and property access.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "flash/core/ClassInfo.h"
#include "flash/core/NativeLibrary.h"
#include "flash/geom/ColorTransform.h"
#include "flash/geom/Matrix.h"
#include "flash/geom/Point.h"
#include "flash/geom/Rectangle.h"

using namespace flash;
using namespace flash::geom;

TEST(Matrix, ConcatAppliesTheOtherTransformAfterThisOne) {
    auto m = create<Matrix>();
    m->translate(10, 0);
    m->scale(2, 3);  // translate, then scale: the translation is scaled too
    // (1, 1) moves to (11, 1) and then scales to (22, 3).
    auto p = m->transformPoint(create<Point>(1, 1));
    EXPECT_DOUBLE_EQ(p->x, 22);
    EXPECT_DOUBLE_EQ(p->y, 3);
    auto r = create<Matrix>();
    r->rotate(std::numbers::pi / 2);
    // A quarter turn maps (x, y) to (-y, x), so the earlier (22, 3) becomes (-3, 22).
    m->concat(r);
    p = m->transformPoint(create<Point>(1, 1));
    EXPECT_NEAR(p->x, -3, 1e-12);
    EXPECT_NEAR(p->y, 22, 1e-12);
    // The delta form leaves out the translation: (1, 0) scales to (2, 0) and turns to (0, 2).
    auto d = m->deltaTransformPoint(create<Point>(1, 0));
    EXPECT_NEAR(d->x, 0, 1e-12);
    EXPECT_NEAR(d->y, 2, 1e-12);
}

TEST(Matrix, InvertUndoesAndSingularMatricesStayUsable) {
    // The determinant is 2 * 3 - 1 * (-1) = 7, so a true inverse exists.
    auto m = create<Matrix>(2, 1, -1, 3, 5, -7);
    auto inv = m->clone();
    inv->invert();
    auto back = inv->transformPoint(m->transformPoint(create<Point>(4, 9)));
    EXPECT_NEAR(back->x, 4, 1e-12);
    EXPECT_NEAR(back->y, 9, 1e-12);
    // Here the determinant is 0. Instead of dividing by it, invert keeps the zero scale and
    // negates the translation, so no infinity or NaN gets in.
    auto flat = create<Matrix>(0, 0, 0, 0, 3, 4);
    flat->invert();
    EXPECT_EQ(flat->toString(), u"(a=0, b=0, c=0, d=0, tx=-3, ty=-4)");
}

TEST(Matrix, GradientBoxMapsTheGradientSquareOntoTheBox) {
    auto m = create<Matrix>();
    m->createGradientBox(200, 100, 0, 10, 20);
    // The gradient square runs from -819.2 to 819.2 in both axes.
    auto left = m->transformPoint(create<Point>(-819.2, -819.2));
    auto right = m->transformPoint(create<Point>(819.2, 819.2));
    EXPECT_NEAR(left->x, 10, 1e-9);
    EXPECT_NEAR(left->y, 20, 1e-9);
    EXPECT_NEAR(right->x, 210, 1e-9);
    EXPECT_NEAR(right->y, 120, 1e-9);
    // Without offsets the box is centred on (50, 50). The middle of the gradient's right side lies
    // 50 from the centre, and the quarter turn points it down, to (50, 100).
    m->createGradientBox(100, 100, std::numbers::pi / 2);
    auto rotated = m->transformPoint(create<Point>(819.2, 0));
    EXPECT_NEAR(rotated->x, 50, 1e-9);
    EXPECT_NEAR(rotated->y, 100, 1e-9);
}

TEST(Rectangle, UnionIntersectionAndContainmentFollowTheRuntime) {
    auto a = create<Rectangle>(0, 0, 10, 10);
    auto b = create<Rectangle>(5, 5, 10, 10);
    EXPECT_EQ(a->union_(b)->toString(), u"(x=0, y=0, w=15, h=15)");
    EXPECT_EQ(a->intersection(b)->toString(), u"(x=5, y=5, w=5, h=5)");
    // Touching edges do not intersect; an empty rectangle adds nothing to a union.
    auto touching = create<Rectangle>(10, 0, 5, 5);
    EXPECT_FALSE(a->intersects(touching));
    // The intersection of rectangles that do not overlap is an empty rectangle, not null.
    EXPECT_TRUE(a->intersection(touching)->isEmpty());
    EXPECT_EQ(a->union_(create<Rectangle>())->toString(), u"(x=0, y=0, w=10, h=10)");
    struct Case {
        double x, y;
        bool inside;
    };
    // The left and top edges count as inside, the right and bottom ones do not: 9.99 is in and 10
    // is out.
    for (const auto& c : std::vector<Case>{{0, 0, true}, {9.99, 9.99, true}, {10, 5, false}, {-0.01, 5, false}})
        EXPECT_EQ(a->contains(c.x, c.y), c.inside) << c.x << "," << c.y;
    // An empty rectangle is never contained here, even at an inner position, while a filled one
    // may reach exactly to the outer edge, as 2 + 8 = 10 does next.
    EXPECT_FALSE(a->containsRect(create<Rectangle>(2, 2, 0, 0)));
    EXPECT_TRUE(a->containsRect(create<Rectangle>(2, 2, 8, 8)));
}

TEST(Rectangle, EdgeSettersKeepTheOppositeEdge) {
    auto r = create<Rectangle>(10, 20, 30, 40);
    // The right edge stays at 40, so the width grows from 30 to 40. Likewise the bottom stays at
    // 60 and the height shrinks from 40 to 30.
    r->setLeft(0);
    r->setTop(30);
    EXPECT_EQ(r->toString(), u"(x=0, y=30, w=40, h=30)");
    r->setRight(50);
    r->setBottom(100);
    EXPECT_EQ(r->toString(), u"(x=0, y=30, w=50, h=70)");
    // Each side moves by the amount given, so sizes change by twice that: the width goes from 50
    // to 60 and the height from 70 to 60.
    r->inflate(5, -5);
    EXPECT_EQ(r->toString(), u"(x=-5, y=35, w=60, h=60)");
}

TEST(ColorTransform, ConcatAppliesTheSecondFirstAndColorTints) {
    auto parent = create<ColorTransform>(0.5, 1, 1, 1, 10, 0, 0, 0);
    auto child = create<ColorTransform>(2, 1, 1, 0.5, 20, 0, 0, 0);
    // The multipliers combine as products: red 0.5 * 2 = 1 and alpha 1 * 0.5 = 0.5.
    parent->concat(child);
    EXPECT_DOUBLE_EQ(parent->redMultiplier, 1);
    EXPECT_DOUBLE_EQ(parent->redOffset, 20);  // 10 + 0.5 * 20
    EXPECT_DOUBLE_EQ(parent->alphaMultiplier, 0.5);
    // A red value of 100 through the child (220) and then the parent (120).
    EXPECT_EQ(parent->adjust().apply(0xFF640000) >> 16 & 0xFF, 120u);
    auto tint = create<ColorTransform>();
    // The tint replaces the colour channels completely, so even white comes out as the tint, while
    // the alpha of 0x80 is kept.
    tint->setColor(0x336699);
    EXPECT_EQ(tint->color(), 0x336699u);
    EXPECT_EQ(tint->adjust().apply(0x80FFFFFF), 0x80336699u);
    // Doubling gives 480, 256 and 32 for the three channels, and the first two are cut to 255.
    const ColorAdjust doubled{2, 2, 2, 1, 0, 0, 0, 0};
    EXPECT_EQ(doubled.apply(0xFFF08010), 0xFFFFFF20u);  // clamps at 255
}

TEST(Point, InterpolationPolarAndNormalize) {
    auto a = create<Point>(10, 0), b = create<Point>(0, 10);
    // The factor is the weight of the first point: 1 gives a itself, and 0.25 gives 10 * 0.25 =
    // 2.5 and 10 * 0.75 = 7.5.
    EXPECT_EQ(Point::interpolate(a, b, 1)->toString(), u"(x=10, y=0)");
    EXPECT_EQ(Point::interpolate(a, b, 0.25)->toString(), u"(x=2.5, y=7.5)");
    auto p = Point::polar(2, std::numbers::pi / 2);
    EXPECT_NEAR(p->x, 0, 1e-12);
    EXPECT_NEAR(p->y, 2, 1e-12);
    auto v = create<Point>(3, 4);
    // The length is 5, so reaching 10 doubles both parts.
    v->normalize(10);
    EXPECT_EQ(v->toString(), u"(x=6, y=8)");
    auto zero = create<Point>();
    // A zero vector has no direction to scale along, so it stays as it is.
    zero->normalize(5);
    EXPECT_EQ(zero->toString(), u"(x=0, y=0)");
    EXPECT_DOUBLE_EQ(Point::distance(create<Point>(0, 0), create<Point>(3, 4)), 5);
}

TEST(Geometry, ClassesAreMadeByNameWithTheirArguments) {
    auto cls = NativeLibrary::named(NativeLibrary::RUNTIME).find(u"flash.geom.Rectangle");
    ASSERT_TRUE(cls);
    const Value args[] = {Value(1), Value(2), Value(3), Value(4)};
    auto r = std::dynamic_pointer_cast<Rectangle>(cls->construct(args));
    ASSERT_TRUE(r);
    // right is derived as 1 + 3 = 4, and setting bottom to 10 with y at 2 leaves a height of 8.
    EXPECT_EQ(r->getProperty(u"right").toNumber(), 4);
    r->setProperty(u"bottom", Value(10));
    EXPECT_EQ(r->height, 8);
    auto m = NativeLibrary::named(NativeLibrary::RUNTIME).find(u"flash.geom.Matrix")->construct();
    const Value box[] = {Value(100), Value(50)};
    m->callProperty(u"createGradientBox", box);
    EXPECT_DOUBLE_EQ(m->getProperty(u"tx").toNumber(), 50);
}
