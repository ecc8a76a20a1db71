/*
 * Paints the gradient spec built by its base class as a bevel, so its margins come from
 * bevelMargins(), which leaves room for the samples taken on both sides of a pixel.
 */
#include "flash/filters/GradientBevelFilter.h"

namespace flash::filters {

std::shared_ptr<BitmapFilter> GradientBevelFilter::clone() const {
    return create<GradientBevelFilter>(distance, angle, colors, alphas, ratios, blurX, blurY, strength, quality, type,
                                       knockout);
}

FilterMargins GradientBevelFilter::margins() const {
    return spec().bevelMargins();
}

void GradientBevelFilter::apply(const render::PixelView& view) const {
    paintBevel(view, spec());
}

namespace {
const auto registration = gradientFilterRegistration<GradientBevelFilter>(u"flash.filters.GradientBevelFilter");
}  // namespace

}  // namespace flash::filters
