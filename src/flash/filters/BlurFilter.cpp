/*
 * Blurs a view in place by passing both blur sizes and the quality to the shared blur code, and
 * reports how far that blur spreads beyond the object.
 */
#include "flash/filters/BlurFilter.h"

#include "flash/core/Registration.h"
#include "flash/render/Blur.h"

namespace flash::filters {

std::shared_ptr<BitmapFilter> BlurFilter::clone() const {
    return create<BlurFilter>(blurX, blurY, quality);
}

FilterMargins BlurFilter::margins() const {
    // Answers in step with apply(), which leaves the pixels alone at a quality of 0 or less: no
    // blur, so no extra room.
    if (quality <= 0) return {};
    const int sx = render::blurSpread(blurX, quality), sy = render::blurSpread(blurY, quality);
    return {sx, sy, sx, sy};
}

void BlurFilter::apply(const render::PixelView& view) const {
    if (quality <= 0) return;
    render::blurPixels(view, blurX, blurY, quality);
}

namespace {
const auto registration = Registration<BlurFilter>(u"flash.filters.BlurFilter", u"flash.filters.BitmapFilter")
                              .constructor<double, double, int32_t>(4.0, 4.0, 1)
                              .field(u"blurX", &BlurFilter::blurX)
                              .field(u"blurY", &BlurFilter::blurY)
                              .field(u"quality", &BlurFilter::quality);
}  // namespace

}  // namespace flash::filters
