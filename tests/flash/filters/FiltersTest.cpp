#include <gtest/gtest.h>

#include "flash/core/Array.h"
#include "flash/core/ClassInfo.h"
#include "flash/core/NativeLibrary.h"
#include "flash/display/BitmapData.h"
#include "flash/display/Sprite.h"
#include "flash/filters/BlurFilter.h"
#include "flash/filters/ColorMatrixFilter.h"
#include "flash/filters/DropShadowFilter.h"
#include "flash/filters/GlowFilter.h"
#include "flash/filters/GradientGlowFilter.h"

using namespace flash;
using namespace flash::filters;
using display::BitmapData;

namespace {

Value list(std::initializer_list<Value> items) {
    return Array::of(items);
}

// A 20 x 20 transparent bitmap with an opaque red 10 x 10 square at (5, 5), filtered in place.
std::shared_ptr<BitmapData> squareThrough(const std::shared_ptr<BitmapFilter>& filter) {
    auto bd = create<BitmapData>(20, 20, true, 0);
    bd->fillRect(geom::Rect{5, 5, 10, 10}, 0xFFFF0000);
    bd->applyFilter(bd, bd->rect(), create<geom::Point>(0, 0), filter);
    return bd;
}

uint32_t alphaAt(const std::shared_ptr<BitmapData>& bd, int x, int y) {
    return bd->getPixel32(x, y) >> 24;
}

}  // namespace

TEST(Filters, StyleDocumentsBuildThemByNameWithArguments) {
    auto& runtime = NativeLibrary::named(NativeLibrary::RUNTIME);
    const Value glowArgs[] = {Value(0x00FF00u), Value(0.5), Value(8), Value(8), Value(3), Value(2), Value(true)};
    auto glow = std::dynamic_pointer_cast<GlowFilter>(runtime.find(u"flash.filters.GlowFilter")->construct(glowArgs));
    ASSERT_TRUE(glow);
    EXPECT_EQ(glow->color, 0x00FF00u);
    EXPECT_EQ(glow->quality, 2);
    EXPECT_TRUE(glow->inner);
    EXPECT_FALSE(glow->knockout);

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
    EXPECT_EQ(std::dynamic_pointer_cast<GlowFilter>(s->filters()[0])->color, 0xFF0000u);
    EXPECT_TRUE(s->cacheAsBitmap());
    EXPECT_THROW(s->setFiltersValue(list({Value(u"not a filter")})), ArgumentError);
    s->setFiltersValue(Value(null));
    EXPECT_TRUE(s->filters().empty());
}

TEST(Filters, GreyMatrixOnPixels) {
    // The framework's grey: every channel the same weighted sum of red, green and blue.
    const ColorMatrixFilter::Values grey = {0.3086, 0.6094, 0.082, 0, 0, 0.3086, 0.6094, 0.082, 0, 0,
                                            0.3086, 0.6094, 0.082, 0, 0, 0,      0,      0,     1, 0};
    auto filter = create<ColorMatrixFilter>(grey);
    EXPECT_EQ(filter->transform(0xFFFF0000), 0xFF4F4F4Fu);  // 0.3086 * 255 = 78.7
    EXPECT_EQ(filter->transform(0x80FFFFFF), 0x80FFFFFFu);
    auto bd = squareThrough(filter);
    EXPECT_EQ(bd->getPixel32(10, 10), 0xFF4F4F4Fu);
    EXPECT_EQ(bd->getPixel32(0, 0), 0u);
}

TEST(Filters, GlowsSitOutsideInsideOrAloneAsAsked) {
    auto outer = squareThrough(create<GlowFilter>(0x00FF00, 1, 4, 4, 2, 1));
    EXPECT_EQ(outer->getPixel32(10, 10), 0xFFFF0000u);  // the shape itself is untouched
    EXPECT_GT(alphaAt(outer, 3, 10), 0u);
    EXPECT_EQ(outer->getPixel32(3, 10) & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(alphaAt(outer, 1, 10), 0u);  // beyond the blur's reach

    auto inner = squareThrough(create<GlowFilter>(0x00FF00, 1, 4, 4, 2, 1, true));
    EXPECT_EQ(alphaAt(inner, 3, 10), 0u);
    EXPECT_GT((inner->getPixel32(5, 10) >> 8) & 0xFF, 0u);  // green at the inner edge
    EXPECT_EQ(inner->getPixel32(10, 10), 0xFFFF0000u);      // the middle stays red

    auto knockout = squareThrough(create<GlowFilter>(0x00FF00, 1, 4, 4, 2, 1, false, true));
    EXPECT_EQ(alphaAt(knockout, 10, 10), 0u);
    EXPECT_GT(alphaAt(knockout, 3, 10), 0u);
}

TEST(Filters, DropShadowFallsAlongItsAngleAndBlurSpreads) {
    auto shadow = squareThrough(create<DropShadowFilter>(4, 0, 0x000000, 1, 0, 0));
    EXPECT_EQ(shadow->getPixel32(17, 10), 0xFF000000u);  // the square shifted 4 pixels right
    EXPECT_EQ(alphaAt(shadow, 3, 10), 0u);
    auto down = squareThrough(create<DropShadowFilter>(4, 90, 0x000000, 1, 0, 0));
    EXPECT_EQ(down->getPixel32(10, 17), 0xFF000000u);
    EXPECT_EQ(alphaAt(down, 17, 10), 0u);

    auto blurred = squareThrough(create<BlurFilter>(4, 4, 1));
    EXPECT_GT(alphaAt(blurred, 4, 10), 0u);
    EXPECT_LT(alphaAt(blurred, 5, 10), 255u);
    EXPECT_EQ(alphaAt(blurred, 10, 10), 255u);
    EXPECT_EQ(create<BlurFilter>(4, 4, 2)->margins().left, 4);
}

TEST(Filters, GradientGlowColoursFollowTheRamp) {
    auto glow = create<GradientGlowFilter>(0, 45, std::vector<uint32_t>{0x0000FF, 0xFF0000},
                                           std::vector<double>{0, 1}, std::vector<double>{0, 255}, 6, 6, 1, 1,
                                           u"outer");
    auto bd = squareThrough(glow);
    const uint32_t near = bd->getPixel32(4, 10), far = bd->getPixel32(2, 10);
    EXPECT_GT(near >> 24, far >> 24);                    // stronger close to the shape
    EXPECT_GT((near >> 16) & 0xFF, (far >> 16) & 0xFF);  // and further along the ramp, towards red
    EXPECT_EQ(bd->getPixel32(10, 10), 0xFFFF0000u);
}
