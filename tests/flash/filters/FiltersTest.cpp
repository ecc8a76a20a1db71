/*
 * Checks the bitmap filters in two ways: by constructing them by class name from positional
 * argument lists, and by running them over a small known picture and reading single pixels back.
 * Most pixel tests go through squareThrough, which draws the same red square each time, so
 * expected coordinates can be worked out from its edges. Where an exact colour is expected of a
 * shadow or bevel, the blur is 0 to keep its borders sharp; blurred results are mostly compared as
 * more or less.
 */
#include <gtest/gtest.h>

#include "flash/core/Array.h"
#include "flash/core/ClassInfo.h"
#include "flash/core/NativeLibrary.h"
#include "flash/display/BitmapData.h"
#include "flash/display/Sprite.h"
#include "flash/filters/BevelFilter.h"
#include "flash/filters/BlurFilter.h"
#include "flash/filters/ColorMatrixFilter.h"
#include "flash/filters/ConvolutionFilter.h"
#include "flash/filters/DropShadowFilter.h"
#include "flash/filters/GlowFilter.h"
#include "flash/filters/GradientBevelFilter.h"
#include "flash/filters/GradientGlowFilter.h"

using namespace flash;
using namespace flash::filters;
using display::BitmapData;

namespace {

// Wraps the items in an Array held by a Value, the form in which constructors called by name
// receive their list arguments.
Value list(std::initializer_list<Value> items) {
    return Array::of(items);
}

// A 20 x 20 transparent bitmap with an opaque red 10 x 10 square at (5, 5), filtered in place.
std::shared_ptr<BitmapData> squareThrough(const std::shared_ptr<BitmapFilter>& filter) {
    // The square covers pixels 5 to 14 on both axes, so 4 and 15 are the first transparent ones
    // beside it. The probes below depend on these bounds.
    auto bd = create<BitmapData>(20, 20, true, 0);
    bd->fillRect(geom::Rect{5, 5, 10, 10}, 0xFFFF0000);
    // Source and destination are the same bitmap, so the result is right only if the filter does
    // not take already filtered pixels as input.
    bd->applyFilter(bd, bd->rect(), create<geom::Point>(0, 0), filter);
    return bd;
}

uint32_t alphaAt(const std::shared_ptr<BitmapData>& bd, int x, int y) {
    return bd->getPixel32(x, y) >> 24;
}

}  // namespace

TEST(Filters, StyleDocumentsBuildThemByNameWithArguments) {
    auto& runtime = NativeLibrary::named(NativeLibrary::RUNTIME);
    // Arguments are matched by position: the sixth is the quality and the seventh is inner. The
    // eighth, knockout, is left out and takes its default of false.
    const Value glowArgs[] = {Value(0x00FF00u), Value(0.5), Value(8), Value(8), Value(3), Value(2), Value(true)};
    auto glow = std::dynamic_pointer_cast<GlowFilter>(runtime.find(u"flash.filters.GlowFilter")->construct(glowArgs));
    ASSERT_TRUE(glow);
    EXPECT_EQ(glow->color, 0x00FF00u);
    EXPECT_EQ(glow->quality, 2);
    EXPECT_TRUE(glow->inner);
    EXPECT_FALSE(glow->knockout);

    // Colours, alphas and ratios are parallel lists, so each has four entries here. The boxed
    // numbers must arrive as plain uint32_t and double vectors.
    const Value gradientArgs[] = {Value(0), Value(45), list({Value(0x660000u), Value(0xFF6600u), Value(0xFFAA00u),
                                                             Value(0xFFFFCCu)}),
                                  list({Value(0), Value(1), Value(1), Value(1)}),
                                  list({Value(0), Value(63), Value(126), Value(255)}), Value(10), Value(10), Value(1),
                                  Value(15), Value(u"outer"), Value(false)};
    auto gradient = std::dynamic_pointer_cast<GradientGlowFilter>(
        runtime.find(u"flash.filters.GradientGlowFilter")->construct(gradientArgs));
    ASSERT_TRUE(gradient);
    EXPECT_EQ(gradient->colors, (std::vector<uint32_t>{0x660000, 0xFF6600, 0xFFAA00, 0xFFFFCC}));
    EXPECT_EQ(gradient->ratios, (std::vector<double>{0, 63, 126, 255}));
    EXPECT_EQ(gradient->type, u"outer");
    EXPECT_EQ(gradient->quality, 15);

    const Value matrixArgs[] = {list({Value(0.5)})};
    auto matrix = std::dynamic_pointer_cast<ColorMatrixFilter>(
        runtime.find(u"flash.filters.ColorMatrixFilter")->construct(matrixArgs));
    ASSERT_TRUE(matrix);
    // The entries run in rows of five, so index 0 is red's share of red and index 6 green's share
    // of green. The latter is 0 here and not the identity's 1, because a short list is not filled
    // up from the identity.
    EXPECT_EQ(matrix->matrix()[0], 0.5);
    EXPECT_EQ(matrix->matrix()[6], 0);  // missing entries are 0
    auto identity = runtime.find(u"flash.filters.ColorMatrixFilter")->construct();
    EXPECT_EQ(std::dynamic_pointer_cast<ColorMatrixFilter>(identity)->matrix(), ColorMatrixFilter::IDENTITY);
}

TEST(Filters, DisplayObjectsKeepCopies) {
    auto s = create<display::Sprite>();
    auto glow = create<GlowFilter>();
    s->setFilters({glow});
    glow->color = 0x0000FF;  // changing the object afterwards changes nothing shown
    // 0xFF0000 is the default glow colour, still held by the sprite's own copy.
    EXPECT_EQ(std::dynamic_pointer_cast<GlowFilter>(s->filters()[0])->color, 0xFF0000u);
    // Nothing here sets cacheAsBitmap; having a filter is enough to turn it on.
    EXPECT_TRUE(s->cacheAsBitmap());
    EXPECT_THROW(s->setFiltersValue(list({Value(u"not a filter")})), ArgumentError);
    // Null is accepted and clears the list, whereas an entry of the wrong type throws.
    s->setFiltersValue(Value(null));
    EXPECT_TRUE(s->filters().empty());
}

TEST(Filters, GreyMatrixOnPixels) {
    // The framework's grey: every channel the same weighted sum of red, green and blue.
    const ColorMatrixFilter::Values grey = {0.3086, 0.6094, 0.082, 0, 0, 0.3086, 0.6094, 0.082, 0, 0,
                                            0.3086, 0.6094, 0.082, 0, 0, 0,      0,      0,     1, 0};
    auto filter = create<ColorMatrixFilter>(grey);
    // 78.7 rounds to 79, which is 0x4F, in all three channels.
    EXPECT_EQ(filter->transform(0xFFFF0000), 0xFF4F4F4Fu);  // 0.3086 * 255 = 78.7
    // The three weights add up to 1, so white stays white. The last row passes alpha through, and
    // the half-transparent pixel shows that its colour is not darkened by its alpha.
    EXPECT_EQ(filter->transform(0x80FFFFFF), 0x80FFFFFFu);
    auto bd = squareThrough(filter);
    EXPECT_EQ(bd->getPixel32(10, 10), 0xFF4F4F4Fu);
    EXPECT_EQ(bd->getPixel32(0, 0), 0u);
}

TEST(Filters, GlowsSitOutsideInsideOrAloneAsAsked) {
    // The blur is 4 pixels wide with one pass. The probe at x = 3 lies two pixels outside the left
    // edge at 5 and still glows, while x = 1 lies four pixels outside and does not.
    auto outer = squareThrough(create<GlowFilter>(0x00FF00, 1, 4, 4, 2, 1));
    EXPECT_EQ(outer->getPixel32(10, 10), 0xFFFF0000u);  // the shape itself is untouched
    EXPECT_GT(alphaAt(outer, 3, 10), 0u);
    // Masking off the alpha leaves the pure glow colour: outside the shape no red is mixed in.
    EXPECT_EQ(outer->getPixel32(3, 10) & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(alphaAt(outer, 1, 10), 0u);  // beyond the blur's reach

    // The seventh argument turns the glow inwards, so it mixes with the red at x = 5 and has faded
    // out five pixels further in, at x = 10.
    auto inner = squareThrough(create<GlowFilter>(0x00FF00, 1, 4, 4, 2, 1, true));
    EXPECT_EQ(alphaAt(inner, 3, 10), 0u);
    EXPECT_GT((inner->getPixel32(5, 10) >> 8) & 0xFF, 0u);  // green at the inner edge
    EXPECT_EQ(inner->getPixel32(10, 10), 0xFFFF0000u);      // the middle stays red

    // Knockout removes the shape itself and leaves only the glow around it.
    auto knockout = squareThrough(create<GlowFilter>(0x00FF00, 1, 4, 4, 2, 1, false, true));
    EXPECT_EQ(alphaAt(knockout, 10, 10), 0u);
    EXPECT_GT(alphaAt(knockout, 3, 10), 0u);
}

TEST(Filters, DropShadowFallsAlongItsAngleAndBlurSpreads) {
    // Distance 4 at angle 0 moves the shadow to x = 9 to 18, so x = 17 shows shadow alone and x =
    // 3 is empty. With no blur the shadow is solid black.
    auto shadow = squareThrough(create<DropShadowFilter>(4, 0, 0x000000, 1, 0, 0));
    EXPECT_EQ(shadow->getPixel32(17, 10), 0xFF000000u);  // the square shifted 4 pixels right
    EXPECT_EQ(alphaAt(shadow, 3, 10), 0u);
    // Angles turn clockwise on screen, since y grows downwards: 90 degrees puts the shadow below
    // the square.
    auto down = squareThrough(create<DropShadowFilter>(4, 90, 0x000000, 1, 0, 0));
    EXPECT_EQ(down->getPixel32(10, 17), 0xFF000000u);
    EXPECT_EQ(alphaAt(down, 17, 10), 0u);

    // Blurring moves opacity across the edge: x = 4 gains some, x = 5 loses some, and x = 10 is
    // too far inside to change.
    auto blurred = squareThrough(create<BlurFilter>(4, 4, 1));
    EXPECT_GT(alphaAt(blurred, 4, 10), 0u);
    EXPECT_LT(alphaAt(blurred, 5, 10), 255u);
    EXPECT_EQ(alphaAt(blurred, 10, 10), 255u);
    // A margin of 4 fits two passes that each reach half the blur width, 2 pixels.
    EXPECT_EQ(create<BlurFilter>(4, 4, 2)->margins().left, 4);
}

TEST(Filters, GradientGlowColoursFollowTheRamp) {
    // The ramp runs from transparent blue at ratio 0 to opaque red at ratio 255, so both alpha and
    // hue show how far along it a pixel falls.
    auto glow = create<GradientGlowFilter>(0, 45, std::vector<uint32_t>{0x0000FF, 0xFF0000},
                                           std::vector<double>{0, 1}, std::vector<double>{0, 255}, 6, 6, 1, 1,
                                           u"outer");
    auto bd = squareThrough(glow);
    // x = 4 touches the square and x = 2 is two pixels further out, where the blurred shape is
    // weaker.
    const uint32_t near = bd->getPixel32(4, 10), far = bd->getPixel32(2, 10);
    EXPECT_GT(near >> 24, far >> 24);                    // stronger close to the shape
    EXPECT_GT((near >> 16) & 0xFF, (far >> 16) & 0xFF);  // and further along the ramp, towards red
    EXPECT_EQ(bd->getPixel32(10, 10), 0xFFFF0000u);
}

TEST(Filters, BevelsLightTheEdgesTowardsTheLightAndShadeTheOthers) {
    // Angle 45: the light comes from the top left.
    auto inner = squareThrough(create<BevelFilter>(2, 45, 0xFFFFFF, 1, 0x000000, 1, 0, 0, 1, 1));
    // With distance 2 and no blur the bands are solid, so the edge pixels are pure highlight and
    // pure shadow.
    EXPECT_EQ(inner->getPixel32(5, 10), 0xFFFFFFFFu);   // the left edge, inside: lit
    EXPECT_EQ(inner->getPixel32(14, 10), 0xFF000000u);  // the right edge, inside: shaded
    EXPECT_EQ(inner->getPixel32(10, 10), 0xFFFF0000u);  // the flat middle stays
    EXPECT_EQ(alphaAt(inner, 3, 10), 0u);               // nothing outside

    // The outer type draws the same bands on the other side of the edges: x = 4 and x = 15 change,
    // while x = 5 stays red.
    auto outer = squareThrough(create<BevelFilter>(2, 45, 0xFFFFFF, 1, 0x000000, 1, 0, 0, 1, 1, u"outer"));
    EXPECT_EQ(outer->getPixel32(5, 10), 0xFFFF0000u);
    EXPECT_EQ(outer->getPixel32(4, 10), 0xFFFFFFFFu);  // just outside the left edge
    EXPECT_EQ(outer->getPixel32(15, 10), 0xFF000000u);

    // Knockout drops the square's red, so the flat middle becomes transparent and just the bevel
    // bands remain.
    auto knockout = squareThrough(create<BevelFilter>(2, 45, 0xFFFFFF, 1, 0x000000, 1, 0, 0, 1, 1, u"inner", true));
    EXPECT_EQ(alphaAt(knockout, 10, 10), 0u);
    EXPECT_EQ(knockout->getPixel32(5, 10), 0xFFFFFFFFu);
    // A full bevel also draws outside the shape, so it needs room: 4 for the distance plus 2 for
    // half the blur width gives 6.
    EXPECT_EQ(create<BevelFilter>(4, 0, 0, 1, 0, 1, 4, 4, 1, 1, u"full")->margins().right, 6);
    EXPECT_EQ(create<BevelFilter>()->margins().right, 0);  // an inner bevel stays inside

    // A gradient bevel's start lights, its end shades.
    auto gradient = squareThrough(create<GradientBevelFilter>(2, 45, std::vector<uint32_t>{0x00FF00, 0x0000FF, 0x0000FF},
                                                              std::vector<double>{1, 0, 1}, std::vector<double>{0, 128, 255},
                                                              0, 0, 1, 1));
    // The middle stop, at ratio 128, has alpha 0, so flat areas take no colour. The lit edge takes
    // the stop at ratio 0, green, and the shaded edge the one at 255, blue.
    EXPECT_EQ(gradient->getPixel32(5, 10), 0xFF00FF00u);
    EXPECT_EQ(gradient->getPixel32(14, 10), 0xFF0000FFu);
}

TEST(Filters, ConvolutionWeighsNeighboursWithEdgesClampedOrColoured) {
    // The only 1 sits in the centre of the 3 x 3 kernel, so each pixel is replaced by itself.
    auto identity = squareThrough(create<ConvolutionFilter>(3, 3, std::vector<double>{0, 0, 0, 0, 1, 0, 0, 0, 0}));
    EXPECT_EQ(identity->getPixel32(5, 5), 0xFFFF0000u);
    EXPECT_EQ(identity->getPixel32(4, 4), 0u);

    // A horizontal average of three: the red edge halves its neighbours' colours, the alpha kept.
    auto average = squareThrough(create<ConvolutionFilter>(3, 1, std::vector<double>{1, 1, 1}, 3));
    // The pixels at x = 4, 5 and 6 have red values 0, 255 and 255, and 510 / 3 = 170, which is
    // 0xAA.
    EXPECT_EQ(average->getPixel32(5, 10), 0xFFAA0000u);
    EXPECT_EQ(alphaAt(average, 4, 10), 0u);  // preserveAlpha: still transparent
    // With preserveAlpha off the alpha is averaged as well: at x = 4 it is (0 + 0 + 255) / 3 = 85.
    auto spread = squareThrough(create<ConvolutionFilter>(3, 1, std::vector<double>{1, 1, 1}, 3, 0, false));
    EXPECT_EQ(alphaAt(spread, 4, 10), 85u);

    // Beyond the edges: the edge pixel again, or the colour given.
    auto bd = create<BitmapData>(4, 1, true, 0xFF0000FF);
    // The kernel takes the right-hand neighbour, so the last pixel, x = 3, reads x = 4, which is
    // off the bitmap. Each call filters a fresh clone, so the two edge modes do not affect each
    // other.
    auto shiftLeft = [&](bool clamp) {
        auto copy = bd->clone();
        copy->applyFilter(copy, copy->rect(), create<geom::Point>(0, 0),
                          create<ConvolutionFilter>(3, 1, std::vector<double>{0, 0, 1}, 1, 0, true, clamp, 0x00FF00, 1));
        return copy->getPixel32(3, 0);
    };
    // Clamping repeats the blue edge pixel; otherwise the given 0x00FF00 is used with its alpha of
    // 1.
    EXPECT_EQ(shiftLeft(true), 0xFF0000FFu);
    EXPECT_EQ(shiftLeft(false), 0xFF00FF00u);
    // A kernel larger than the largest side is left alone.
    auto huge = squareThrough(create<ConvolutionFilter>(16, 1, std::vector<double>(16, 1)));
    EXPECT_EQ(huge->getPixel32(5, 10), 0xFFFF0000u);
}

TEST(Filters, TheNewKindsAreMadeByName) {
    auto& runtime = NativeLibrary::named(NativeLibrary::RUNTIME);
    // Neighbouring arguments differ on purpose, so a swapped position shows up: highlight colour
    // third, shadow alpha sixth, type eleventh and knockout last.
    const Value bevelArgs[] = {Value(3), Value(90), Value(0x111111u), Value(0.5), Value(0x222222u), Value(0.25), Value(2),
                               Value(2), Value(2), Value(3), Value(u"full"), Value(true)};
    auto bevel = std::dynamic_pointer_cast<BevelFilter>(runtime.find(u"flash.filters.BevelFilter")->construct(bevelArgs));
    ASSERT_TRUE(bevel);
    EXPECT_EQ(bevel->highlightColor, 0x111111u);
    EXPECT_EQ(bevel->shadowAlpha, 0.25);
    EXPECT_EQ(bevel->type, u"full");
    EXPECT_TRUE(bevel->knockout);
    auto plain = std::dynamic_pointer_cast<BevelFilter>(runtime.find(u"flash.filters.BevelFilter")->construct());
    EXPECT_EQ(plain->highlightColor, 0xFFFFFFu);
    EXPECT_EQ(plain->type, u"inner");

    // The list holds 2 * 1 = 2 weights. Everything after the divisor is omitted, and preserveAlpha
    // and clamp both default to true.
    const Value convolutionArgs[] = {Value(2), Value(1), list({Value(1), Value(-1)}), Value(2)};
    auto convolution = std::dynamic_pointer_cast<ConvolutionFilter>(
        runtime.find(u"flash.filters.ConvolutionFilter")->construct(convolutionArgs));
    ASSERT_TRUE(convolution);
    EXPECT_EQ(convolution->matrix, (std::vector<double>{1, -1}));
    EXPECT_EQ(convolution->divisor, 2);
    EXPECT_TRUE(convolution->preserveAlpha && convolution->clamp);
    EXPECT_TRUE(runtime.find(u"flash.filters.GradientBevelFilter")->construct());
}
