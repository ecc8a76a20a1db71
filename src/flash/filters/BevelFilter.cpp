/*
 * Translates the bevel's fields into a GlowSpec and leaves the margins and the painting to the
 * glow code. Both margins and apply build their spec with the same function, so the room reserved
 * fits what is drawn.
 */
#include "flash/filters/BevelFilter.h"

#include "flash/core/Registration.h"
#include "flash/filters/GlowPainter.h"

namespace flash::filters {
namespace {
// Built anew on each call, so a field changed by a script takes effect at the next one.
GlowSpec specOf(const BevelFilter& f) {
    GlowSpec s;
    s.placement = GlowSpec::placementOf(f.type);
    s.ramp = bevelRamp(f.highlightColor, f.highlightAlpha, f.shadowColor, f.shadowAlpha);
    s.blurX = f.blurX;
    s.blurY = f.blurY;
    s.strength = f.strength;
    s.passes = f.quality;
    // The angle goes first here, unlike in the filter's constructor.
    s.setOffset(f.angle, f.distance);
    s.knockout = f.knockout;
    return s;
}
}  // namespace

std::shared_ptr<BitmapFilter> BevelFilter::clone() const {
    // The order must follow the constructor: swapped neighbours of type double would still
    // compile.
    return create<BevelFilter>(distance, angle, highlightColor, highlightAlpha, shadowColor, shadowAlpha, blurX, blurY,
                               strength, quality, type, knockout);
}

FilterMargins BevelFilter::margins() const {
    return specOf(*this).bevelMargins();
}

void BevelFilter::apply(const render::PixelView& view) const {
    paintBevel(view, specOf(*this));
}

namespace {
// These defaults repeat the ones in the header and must change with them, or scripts and C++ would
// get different bevels.
const auto registration =
    Registration<BevelFilter>(u"flash.filters.BevelFilter", u"flash.filters.BitmapFilter")
        .constructor<double, double, uint32_t, double, uint32_t, double, double, double, double, int32_t,
                     std::u16string, bool>(4.0, 45.0, 0xFFFFFFu, 1.0, 0u, 1.0, 4.0, 4.0, 1.0, 1,
                                           std::u16string(u"inner"), false)
        .field(u"distance", &BevelFilter::distance)
        .field(u"angle", &BevelFilter::angle)
        .field(u"highlightColor", &BevelFilter::highlightColor)
        .field(u"highlightAlpha", &BevelFilter::highlightAlpha)
        .field(u"shadowColor", &BevelFilter::shadowColor)
        .field(u"shadowAlpha", &BevelFilter::shadowAlpha)
        .field(u"blurX", &BevelFilter::blurX)
        .field(u"blurY", &BevelFilter::blurY)
        .field(u"strength", &BevelFilter::strength)
        .field(u"quality", &BevelFilter::quality)
        .field(u"type", &BevelFilter::type)
        .field(u"knockout", &BevelFilter::knockout);
}  // namespace

}  // namespace flash::filters
