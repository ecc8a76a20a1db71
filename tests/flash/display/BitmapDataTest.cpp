/*
 * Draws into small bitmaps and reads single pixels or colour bounds back to check the result. The
 * BitmapData tests go from plain pixel access and size limits to copying, drawing display objects
 * and drawing bitmaps into each other, including a bitmap used as its own source. The
 * NineSliceBitmap tests then cover a bitmap that is redrawn at its new size once it has a grid,
 * and is merely scaled before that. Colours are 0xAARRGGBB, and channels that went through
 * blending are compared with a tolerance of one.
 */
#include <gtest/gtest.h>

#include "flash/display/Bitmap.h"
#include "flash/display/BitmapData.h"
#include "flash/display/NineSliceBitmap.h"
#include "flash/display/Shape.h"
#include "flash/display/Sprite.h"

using namespace flash;
using namespace flash::display;

namespace {

std::shared_ptr<geom::Rectangle> rect(double x, double y, double w, double h) {
    return create<geom::Rectangle>(x, y, w, h);
}

std::shared_ptr<geom::Point> point(double x, double y) {
    return create<geom::Point>(x, y);
}

}  // namespace

TEST(BitmapData, PixelsReadBackAsWrittenInBothKinds) {
    auto t = create<BitmapData>(4, 4, true, 0x00FF0000);
    EXPECT_EQ(t->getPixel32(0, 0), 0x00000000u);  // no colour survives a zero alpha
    t->setPixel32(1, 1, 0x80FF8040);
    EXPECT_EQ(t->getPixel32(1, 1) >> 24, 0x80u);
    // At partial alpha a colour channel may come back one off, while the alpha itself must be
    // exact.
    EXPECT_NEAR(static_cast<int>((t->getPixel32(1, 1) >> 8) & 0xFF), 0x80, 1);
    t->setPixel(1, 1, 0x0000FF);  // keeps the alpha
    EXPECT_EQ(t->getPixel32(1, 1), 0x800000FFu);
    EXPECT_EQ(t->getPixel32(-1, 0), 0u);
    EXPECT_EQ(t->getPixel32(4, 0), 0u);

    auto o = create<BitmapData>(3, 2, false, 0x00123456);
    EXPECT_EQ(o->getPixel32(2, 1), 0xFF123456u);  // opaque: alpha is always full
    o->setPixel32(0, 0, 0x00ABCDEF);
    EXPECT_EQ(o->getPixel32(0, 0), 0xFFABCDEFu);
    // Reaches past the right edge and is clipped to x 1..2 of the first row, so the pixel below
    // keeps its colour.
    o->fillRect(rect(1, 0, 10, 1), 0xFF000000);
    EXPECT_EQ(o->getPixel(2, 0), 0u);
    EXPECT_EQ(o->getPixel(2, 1), 0x123456u);
}

TEST(BitmapData, SizesBeyondTheLimitsAndUseAfterDisposeAreInvalid) {
    struct Case {
        int32_t w, h;
        bool ok;
    };
    // Both the side and the area are limited: 8191 passes as a width and 8192 does not, and 4096 x
    // 4095 = 16,773,120 pixels pass while 4096 x 4096 = 16,777,216 do not, though each side is
    // allowed.
    for (const auto& c : std::vector<Case>{
             {1, 1, true}, {8191, 1, true}, {8192, 1, false}, {0, 5, false}, {-1, 5, false}, {4096, 4095, true}, {4096, 4096, false}}) {
        bool made = true;
        try {
            create<BitmapData>(c.w, c.h);
        } catch (const ArgumentError& e) {
            EXPECT_EQ(e.errorID(), 2015);
            made = false;
        }
        EXPECT_EQ(made, c.ok) << c.w << "x" << c.h;
    }
    auto b = create<BitmapData>(2, 2);
    b->dispose();
    EXPECT_THROW(b->width(), ArgumentError);
    EXPECT_THROW(b->getPixel(0, 0), ArgumentError);
    b->dispose();  // a second dispose is harmless
}

TEST(BitmapData, CopyPixelsReplacesOrMergesAndMasksByAnAlphaBitmap) {
    auto source = create<BitmapData>(4, 4, true, 0x800000FF);
    auto dest = create<BitmapData>(6, 6, true, 0xFFFF0000);
    dest->copyPixels(source, rect(0, 0, 2, 2), point(1, 1));
    EXPECT_EQ(dest->getPixel32(1, 1) >> 24, 0x80u);  // replaced, alpha included
    EXPECT_EQ(dest->getPixel32(3, 3), 0xFFFF0000u);
    // The last argument turns replacing into blending. Source alpha 0x80 is about 0.502, so blue
    // becomes about 128, red drops to about 127, and the opaque destination stays opaque.
    dest->copyPixels(source, rect(0, 0, 2, 2), point(3, 3), nullptr, nullptr, true);
    const uint32_t merged = dest->getPixel32(3, 3);
    EXPECT_EQ(merged >> 24, 0xFFu);
    EXPECT_NEAR(static_cast<int>((merged >> 16) & 0xFF), 0x7F, 1);  // half red under half blue
    EXPECT_NEAR(static_cast<int>(merged & 0xFF), 0x80, 1);
    // Clipped at the destination's edge, and a source rectangle beyond the source copies nothing.
    dest->copyPixels(source, rect(0, 0, 4, 4), point(4, 4));
    EXPECT_EQ(dest->getPixel32(5, 5) >> 24, 0x80u);
    dest->copyPixels(source, rect(10, 10, 4, 4), point(0, 0));
    EXPECT_EQ(dest->getPixel32(0, 0), 0xFFFF0000u);

    auto alpha = create<BitmapData>(2, 1, true, 0x00000000);
    // Clear on the left and opaque on the right, so the copy below lets just the right pixel
    // through.
    alpha->setPixel32(1, 0, 0xFF000000);
    auto opaqueSource = create<BitmapData>(2, 1, true, 0xFF00FF00);
    auto target = create<BitmapData>(2, 1, true, 0);
    target->copyPixels(opaqueSource, rect(0, 0, 2, 1), point(0, 0), alpha, point(0, 0));
    EXPECT_EQ(target->getPixel32(0, 0), 0u);
    EXPECT_EQ(target->getPixel32(1, 0), 0xFF00FF00u);
    // A bitmap copies onto itself as if through a copy.
    auto self = create<BitmapData>(4, 1, true, 0);
    for (int i = 0; i < 4; ++i) self->setPixel32(i, 0, 0xFF000000u | static_cast<uint32_t>(i + 1));
    // The pixels 1, 2, 3, 4 must become 1, 1, 2, 3. Copying left to right in place would read
    // pixels already overwritten and spread the 1 along the row.
    self->copyPixels(self, rect(0, 0, 3, 1), point(1, 0));
    EXPECT_EQ(self->getPixel(3, 0), 3u);
    EXPECT_EQ(self->getPixel(1, 0), 1u);
}

TEST(BitmapData, DrawOfADisplayObjectIgnoresItsOwnTransformAndFindsColorBounds) {
    // The visible extent of a shape that draws a 10 x 10 square at (5, 5).
    auto shape = create<Shape>();
    shape->graphics()->beginFill(0x00FF00);
    shape->graphics()->drawRect(5, 5, 10, 10);
    shape->setX(300);
    shape->setScaleX(4);
    auto canvas = create<BitmapData>(40, 40, true, 0);
    // The shape's x of 300 and scale of 4 are left out; had they counted, the square would fall
    // outside the 40-pixel canvas.
    canvas->drawObject(*shape);
    // With the last argument false the search is for pixels that differ from the colour under the
    // mask, here any pixel whose alpha is not zero. By default it looks for pixels that match.
    EXPECT_EQ(canvas->getColorBoundsRect(0xFF000000, 0, false)->toString(), u"(x=5, y=5, w=10, h=10)");
    EXPECT_EQ(canvas->getPixel32(5, 5), 0xFF00FF00u);
    EXPECT_EQ(canvas->getColorBoundsRect(0xFFFFFFFF, 0xFF00FF00)->toString(), u"(x=5, y=5, w=10, h=10)");
    EXPECT_EQ(canvas->getColorBoundsRect(0xFFFFFFFF, 0xFF123456)->toString(), u"(x=0, y=0, w=0, h=0)");

    // Through a matrix, a colour transform and a clip rectangle.
    auto out = create<BitmapData>(40, 40, true, 0);
    auto m = create<geom::Matrix>();
    m->translate(10, 0);
    auto ct = create<geom::ColorTransform>(1, 1, 1, 0.5, 255, 0, 0, 0);
    // The matrix moves the square to x 15..25 and the clip ends at x 20, which leaves a width of
    // 5. The colour transform halves the alpha and adds 255 to red.
    out->draw(shape, m, ct, Value(null), rect(0, 0, 20, 40));
    EXPECT_EQ(out->getColorBoundsRect(0xFF000000, 0, false)->toString(), u"(x=15, y=5, w=5, h=10)");
    const uint32_t p = out->getPixel32(16, 6);
    EXPECT_NEAR(static_cast<int>(p >> 24), 0x80, 1);
    EXPECT_EQ((p >> 16) & 0xFF, 0xFFu);

    // An empty sprite draws nothing at all.
    auto blank = create<BitmapData>(20, 20, true, 0);
    blank->drawObject(*create<Sprite>());
    EXPECT_EQ(blank->getColorBoundsRect(0xFF000000, 0, false)->toString(), u"(x=0, y=0, w=0, h=0)");
}

TEST(BitmapData, CloneIsIndependentAndBitmapsDrawIntoBitmaps) {
    auto a = create<BitmapData>(3, 3, true, 0xFF0000FF);
    auto b = a->clone();
    b->setPixel32(0, 0, 0xFFFFFFFF);
    EXPECT_EQ(a->getPixel32(0, 0), 0xFF0000FFu);
    auto big = create<BitmapData>(10, 10, false, 0xFF000000);
    // Doubles the 3 x 3 source and moves it by 4, so it covers 4 to 9 in both directions.
    auto m = create<geom::Matrix>(2, 0, 0, 2, 4, 4);
    big->draw(a, m);
    EXPECT_EQ(big->getPixel32(4, 4), 0xFF0000FFu);
    EXPECT_EQ(big->getPixel32(9, 9), 0xFF0000FFu);
    EXPECT_EQ(big->getPixel32(3, 3), 0xFF000000u);
    // The blue square lands on 0 to 5. Nothing is drawn over 6 to 9, since that would come from
    // beyond the bitmap's edge, so (9, 9) keeps its earlier blue.
    big->draw(big, create<geom::Matrix>(1, 0, 0, 1, -4, -4));  // onto itself, shifted
    EXPECT_EQ(big->getPixel32(0, 0), 0xFF0000FFu);
    EXPECT_EQ(big->getPixel32(9, 9), 0xFF0000FFu);
}

TEST(NineSliceBitmap, CornersStayWhileEdgesAndCentreStretch) {
    // A 6 x 6 source: 2-pixel corners of four colours, grey edges, a white centre.
    auto source = create<BitmapData>(6, 6, true, 0xFF808080);
    source->fillRect(rect(0, 0, 2, 2), 0xFFFF0000);
    source->fillRect(rect(4, 0, 2, 2), 0xFF00FF00);
    source->fillRect(rect(0, 4, 2, 2), 0xFF0000FF);
    source->fillRect(rect(4, 4, 2, 2), 0xFFFFFF00);
    source->fillRect(rect(2, 2, 2, 2), 0xFFFFFFFF);
    auto nine = create<NineSliceBitmap>(source);
    source->fillRect(rect(0, 0, 6, 6), 0);  // the bitmap keeps its own copy
    nine->setScale9Grid(create<geom::Rectangle>(2, 2, 2, 2));
    // At 20 x 10 the corners keep their 2 pixels, so the middle stretches from 2 to 16 columns (x
    // 2..17) and from 2 to 6 rows (y 2..7). The right corners start at x 18 and the lower ones at
    // y 8.
    nine->setWidth(20);
    nine->setHeight(10);
    auto shown = nine->bitmapData();
    ASSERT_EQ(shown->width(), 20);
    ASSERT_EQ(shown->height(), 10);
    // The new size is in the redrawn bitmap, so the scale must stay at 1 or it would count twice.
    EXPECT_DOUBLE_EQ(nine->scaleX(), 1);
    struct Case {
        int x, y;
        uint32_t color;
    };
    for (const auto& c : std::vector<Case>{{0, 0, 0xFFFF0000}, {1, 1, 0xFFFF0000}, {2, 0, 0xFF808080},
                                           {18, 0, 0xFF00FF00}, {19, 1, 0xFF00FF00}, {0, 8, 0xFF0000FF},
                                           {19, 9, 0xFFFFFF00}, {10, 5, 0xFFFFFFFF}, {17, 5, 0xFFFFFFFF},
                                           {10, 9, 0xFF808080}})
        EXPECT_EQ(shown->getPixel32(c.x, c.y), c.color) << c.x << "," << c.y;
    nine->setWidth(1);  // never narrower than its corners
    EXPECT_EQ(nine->bitmapData()->width(), 4);
    // A grid from x 2 with width 5 ends at 7, beyond the 6-pixel source, although the limit is not
    // the size now shown.
    EXPECT_THROW(nine->setScale9Grid(create<geom::Rectangle>(2, 2, 5, 2)), ArgumentError);
    auto parent = create<Sprite>();
    parent->addChild(nine);
    nine->dispose();
    EXPECT_EQ(nine->parent(), nullptr);
    EXPECT_EQ(nine->bitmapData(), nullptr);
}

TEST(NineSliceBitmap, WithoutAGridItScalesAndAGridRedrawsAtTheDrawnSize) {
    auto nine = create<NineSliceBitmap>(create<BitmapData>(10, 4, true, 0xFF000000));
    nine->setWidth(30);
    EXPECT_DOUBLE_EQ(nine->scaleX(), 3);
    EXPECT_EQ(nine->bitmapData()->width(), 10);
    // The width of 30, so far 10 pixels at scale 3, is taken over as the size to redraw at, and
    // the scale returns to 1.
    nine->setScale9Grid(create<geom::Rectangle>(3, 1, 4, 2));
    EXPECT_DOUBLE_EQ(nine->scaleX(), 1);
    EXPECT_EQ(nine->bitmapData()->width(), 30);
    auto before = nine->bitmapData();
    nine->setScale9Grid(create<geom::Rectangle>(3, 1, 4, 2));  // the same grid does nothing
    // Compares the pointers, so even an identical redraw would fail.
    EXPECT_EQ(nine->bitmapData(), before);
}
