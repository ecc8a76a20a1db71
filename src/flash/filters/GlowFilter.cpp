/*
 * Draws a glow of one colour by filling a GlowSpec from the fields, which paintGlow() then paints
 * and margins() measures. The spec's offset and hideObject keep their defaults, so the glow stays
 * centred on the shape and only knockout can remove the object.
 */
#include "flash/filters/GlowFilter.h"

#include "flash/core/Registration.h"
#include "flash/filters/GlowPainter.h"

namespace flash::filters {
namespace {
GlowSpec specOf(const GlowFilter& f) {
    GlowSpec s;
    s.placement = f.inner ? GlowSpec::Placement::Inner : GlowSpec::Placement::Outer;
    s.ramp = solidRamp(f.color, f.alpha);
    s.blurX = f.blurX;
    s.blurY = f.blurY;
    s.strength = f.strength;
    s.passes = f.quality;
    s.knockout = f.knockout;
    return s;
}
}  // namespace

std::shared_ptr<BitmapFilter> GlowFilter::clone() const {
    return create<GlowFilter>(color, alpha, blurX, blurY, strength, quality, inner, knockout);
}

FilterMargins GlowFilter::margins() const {
    return specOf(*this).margins();
}

void GlowFilter::apply(const render::PixelView& view) const {
    // The other two cases must still run: an inner glow works on the inverted alpha and so tints
    // half-transparent pixels even without a blur, and a knockout has to remove the object.
    if (quality <= 0 && !inner && !knockout) return;  // quality 0: no blur, nothing shows outside the shape
    paintGlow(view, specOf(*this));
}

namespace {
// These defaults repeat those of the constructor in the header; change both together.
const auto registration =
    Registration<GlowFilter>(u"flash.filters.GlowFilter", u"flash.filters.BitmapFilter")
        .constructor<uint32_t, double, double, double, double, int32_t, bool, bool>(0xFF0000u, 1.0, 6.0, 6.0, 2.0, 1,
                                                                                    false, false)
        .field(u"color", &GlowFilter::color)
        .field(u"alpha", &GlowFilter::alpha)
        .field(u"blurX", &GlowFilter::blurX)
        .field(u"blurY", &GlowFilter::blurY)
        .field(u"strength", &GlowFilter::strength)
        .field(u"quality", &GlowFilter::quality)
        .field(u"inner", &GlowFilter::inner)
        .field(u"knockout", &GlowFilter::knockout);
}  // namespace

}  // namespace flash::filters
