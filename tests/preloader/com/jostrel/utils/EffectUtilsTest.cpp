/*
 * Checks the visual effects of EffectUtils on bare sprites: a glow chosen by colour name,
 * brightening, the conversion of degrees and a bitmap snapshot. The effects change the object they
 * are given, so the tests read its filters or colour adjustment back. The snapshot instead returns
 * a new bitmap, placed where the drawing of the source begins.
 */
#include <gtest/gtest.h>

#include <memory>
#include <numbers>
#include <vector>

#include "com/jostrel/ui/core/Component.h"
#include "com/jostrel/utils/EffectUtils.h"
#include "flash/core/Player.h"
#include "flash/display/Bitmap.h"
#include "flash/display/BitmapData.h"
#include "flash/display/Sprite.h"
#include "flash/filters/GradientGlowFilter.h"

using com::jostrel::utils::EffectUtils;
using flash::display::Sprite;

namespace {

TEST(EffectUtils, GlowByColourName) {
    flash::Player player;
    auto target = flash::create<Sprite>();
    EffectUtils::imageGlower(target, 1, 10, 15, u"gold");
    ASSERT_EQ(target->filters().size(), 1u);
    auto glow = std::dynamic_pointer_cast<flash::filters::GradientGlowFilter>(target->filters()[0]);
    ASSERT_TRUE(glow);
    // The three lists run in parallel: each colour has its alpha and its ratio at the same index.
    // The first entry has alpha 0, so the glow fades out to nothing.
    EXPECT_EQ(glow->colors, (std::vector<uint32_t>{0x660000, 0xFF6600, 0xFFAA00, 0xFFFFCC}));
    EXPECT_EQ(glow->alphas, (std::vector<double>{0, 1, 1, 1}));
    EXPECT_EQ(glow->ratios, (std::vector<double>{0, 63, 126, 255}));
    EXPECT_EQ(glow->distance, 0);
    EXPECT_EQ(glow->angle, 45);
    EXPECT_EQ(glow->blurX, 10);
    EXPECT_EQ(glow->blurY, 10);
    EXPECT_EQ(glow->quality, 15);
    EXPECT_EQ(glow->type, u"outer");
    EXPECT_FALSE(glow->knockout);
    // A second glow replaces the first; an unknown name has no colours.
    EffectUtils::imageGlower(target, 2, 3, 1, u"purple");
    ASSERT_EQ(target->filters().size(), 1u);
    EXPECT_TRUE(std::static_pointer_cast<flash::filters::GradientGlowFilter>(target->filters()[0])->colors.empty());
}

TEST(EffectUtils, BrighteningAndRadians) {
    flash::Player player;
    auto target = flash::create<Sprite>();
    // This alpha is set first to show that it does not reach the adjustment: am is 1 afterwards.
    target->setAlpha(0.5);
    EffectUtils::imageShiner(target, 40);
    const auto& c = target->colorAdjust();
    // An amount of 40 acts twice: as a factor of 1 + 40 / 100 = 1.4 and as an offset of 40 added
    // to the colour.
    EXPECT_DOUBLE_EQ(c.rm, 1.4);
    EXPECT_DOUBLE_EQ(c.bm, 1.4);
    EXPECT_DOUBLE_EQ(c.go, 40);
    EXPECT_EQ(c.am, 1);
    EXPECT_EQ(c.ao, 0);
    EXPECT_DOUBLE_EQ(EffectUtils::toRadian(45), 0.7853981633974483);
    EXPECT_DOUBLE_EQ(EffectUtils::toRadian(180), std::numbers::pi);
}

TEST(EffectUtils, SnapshotAtTheObjectsBounds) {
    flash::Player player;
    auto obj = flash::create<Sprite>();
    obj->graphics()->beginFill(0x0000FF);
    obj->graphics()->drawRect(-10, -5, 30, 20);
    // The fill colour has an alpha of 0. The drawing starts at (-10, -5), so pixel (1, 1) of the
    // snapshot shows the point (-9, -4) of the sprite, which is opaque blue.
    auto shot = EffectUtils::creatMcToBitmap(obj, 0x00FF0000);
    EXPECT_EQ(shot->x(), -10);
    EXPECT_EQ(shot->y(), -5);
    EXPECT_TRUE(shot->smoothing());
    ASSERT_TRUE(shot->bitmapData());
    EXPECT_EQ(shot->bitmapData()->width(), 30);
    EXPECT_EQ(shot->bitmapData()->getPixel32(1, 1), 0xFF0000FFu);
    // A component without a logical size is measured by what it draws.
    auto component = flash::create<com::jostrel::ui::core::Component>();
    component->graphics()->beginFill(0x00FF00);
    component->graphics()->drawRect(0, 0, 12, 8);
    auto fromComponent = EffectUtils::creatMcToBitmap(component, 0);
    ASSERT_TRUE(fromComponent->bitmapData());
    EXPECT_EQ(fromComponent->bitmapData()->height(), 8);
    // Nothing to see: an empty bitmap.
    EXPECT_FALSE(EffectUtils::creatMcToBitmap(flash::create<Sprite>(), 0)->bitmapData());
}

}  // namespace
