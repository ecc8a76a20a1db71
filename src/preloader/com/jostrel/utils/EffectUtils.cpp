/*
 * Applies colour effects to display objects and turns them into bitmaps. The glow and the shine
 * write straight to the target's filters and colour adjustment, while the snapshot reads its
 * object and hands back a new bitmap. The operations share no state and can be called in any
 * order. A null target raises the runtime's null reference error before anything is changed. The
 * registration at the end makes the same functions callable by name.
 */
#include "com/jostrel/utils/EffectUtils.h"

#include <numbers>

#include "com/jostrel/effect/EffectColorType.h"
#include "com/jostrel/ui/core/Component.h"
#include "flash/core/Error.h"
#include "flash/core/Registration.h"
#include "flash/display/Bitmap.h"
#include "flash/display/BitmapData.h"
#include "flash/filters/GradientGlowFilter.h"
#include "flash/geom/ColorTransform.h"

namespace com::jostrel::utils {

using flash::display::DisplayObject;

// Looks the colour name up and replaces the target's whole filter list, so filters set earlier are
// lost.
void EffectUtils::imageGlower(const std::shared_ptr<DisplayObject>& target, double glow_intensity, double glow_blur,
                              int32_t glow_quality, const std::u16string& glow_color_name) {
    if (!target) throw flash::errors::nullReference();
    std::vector<uint32_t> colors;
    std::vector<double> alphas, ratios;
    // A name without colours leaves the three lists empty, and the filter is set all the same.
    if (const auto* named = effect::EffectColorType::colorsOf(glow_color_name)) {
        colors.assign(named->begin(), named->end());
        // Colours, alphas and ratios pair up by position, so the lists must keep equal lengths.
        // The first alpha of 0 lets the glow fade out at its outer edge.
        alphas = {0, 1, 1, 1};
        ratios = {0, 63, 126, 255};
    }
    // With a distance of 0 the glow lies evenly around the target, and the angle of 45 has no
    // visible effect.
    target->setFilters({flash::create<flash::filters::GradientGlowFilter>(
        0, 45, std::move(colors), std::move(alphas), std::move(ratios), glow_blur, glow_blur, glow_intensity, glow_quality,
        std::u16string(u"outer"), false)});
}

void EffectUtils::imageShiner(const std::shared_ptr<DisplayObject>& target, double shine_intensity) {
    if (!target) throw flash::errors::nullReference();
    // An intensity of 20 gives a multiplier of 1.2 and an offset of 20, so a channel of 100
    // becomes 140. An intensity of 0 changes nothing.
    const double m = 1 + shine_intensity / 100;
    target->setColorAdjust({m, m, m, 1, shine_intensity, shine_intensity, shine_intensity, 0});
}

std::shared_ptr<flash::display::Bitmap> EffectUtils::creatMcToBitmap(const std::shared_ptr<DisplayObject>& obj,
                                                                     uint32_t color) {
    if (!obj) throw flash::errors::nullReference();
    const auto r = obj->localBounds(false);
    double w = obj->width(), h = obj->height();
    // A component may report no width or height of its own; its display size then stands in, each
    // dimension separately.
    if (auto* component = dynamic_cast<ui::core::Component*>(obj.get())) {
        if (w == 0) w = component->displayWidth();
        if (h == 0) h = component->displayHeight();
    }
    auto bitmap = flash::create<flash::display::Bitmap>(nullptr, u"auto", true);
    bitmap->setX(r.x);
    bitmap->setY(r.y);
    // The cast drops the fraction: a width of 20.7 gives 20 pixels.
    const auto width = static_cast<int32_t>(w), height = static_cast<int32_t>(h);
    // Nothing to see has no pixels: the bitmap stays empty.
    if (!flash::display::BitmapData::validSize(width, height)) return bitmap;
    auto pixels = flash::create<flash::display::BitmapData>(width, height, true, color);
    // The drawing is shifted by the opposite of the bounds' origin. With r.x at -10 it moves 10 to
    // the right, so its left edge falls on column 0, while the bitmap's own x of -10 puts it back
    // in place.
    pixels->drawObject(*obj, flash::geom::Affine::translation(-r.x, -r.y));
    bitmap->setBitmapData(pixels);
    return bitmap;
}

// 180 degrees give pi, and 90 give half of it.
double EffectUtils::toRadian(double degree) {
    return degree * std::numbers::pi / 180;
}

namespace {
using E = EffectUtils;
const auto registration = flash::Registration<E>(u"com.jostrel.utils.EffectUtils", u"Object", "preloader")
                              .noConstructor()
                              .staticMethod(u"imageGlower", &E::imageGlower)
                              .staticMethod(u"imageShiner", &E::imageShiner)
                              .staticMethod(u"creatMcToBitmap", &E::creatMcToBitmap)
                              .staticMethod(u"toRadian", &E::toRadian);
}  // namespace

}  // namespace com::jostrel::utils
