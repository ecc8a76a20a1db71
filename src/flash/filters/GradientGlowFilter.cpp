/*
 * Paints a gradient glow by passing spec() to the shared glow painter, and takes its margins from
 * the same spec, so the space reserved and the glow drawn follow the same settings.
 */
#include "flash/filters/GradientGlowFilter.h"

namespace flash::filters {

std::shared_ptr<BitmapFilter> GradientGlowFilter::clone() const {
    return create<GradientGlowFilter>(distance, angle, colors, alphas, ratios, blurX, blurY, strength, quality, type,
                                      knockout);
}

FilterMargins GradientGlowFilter::margins() const {
    return spec().margins();
}

void GradientGlowFilter::apply(const render::PixelView& view) const {
    paintGlow(view, spec());
}

namespace {
const auto registration = gradientFilterRegistration<GradientGlowFilter>(u"flash.filters.GradientGlowFilter");
}  // namespace

}  // namespace flash::filters
