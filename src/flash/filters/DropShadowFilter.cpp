/*
 * Draws a shadow by translating the filter's fields into a GlowSpec and leaving the pixels to
 * paintGlow(). margins() and apply() both build that spec afresh through specOf(), so a changed
 * field counts from the next call and the reported room is worked out from the same settings as
 * the painting.
 */
#include "flash/filters/DropShadowFilter.h"

#include "flash/core/Registration.h"
#include "flash/filters/GlowPainter.h"

namespace flash::filters {
namespace {
GlowSpec specOf(const DropShadowFilter& f) {
    GlowSpec s;
    s.placement = f.inner ? GlowSpec::Placement::Inner : GlowSpec::Placement::Outer;
    s.ramp = solidRamp(f.color, f.alpha);
    s.blurX = f.blurX;
    s.blurY = f.blurY;
    s.strength = f.strength;
    s.passes = f.quality;
    // With the default angle of 45 and distance of 4, each axis gets 2.83, rounded to 3 pixels.
    s.setOffset(f.angle, f.distance);
    s.knockout = f.knockout;
    s.hideObject = f.hideObject;
    return s;
}
}  // namespace

std::shared_ptr<BitmapFilter> DropShadowFilter::clone() const {
    // The order must follow the constructor's: neighbouring arguments share types, so a swapped
    // pair would still compile.
    return create<DropShadowFilter>(distance, angle, color, alpha, blurX, blurY, strength, quality, inner, knockout,
                                    hideObject);
}

FilterMargins DropShadowFilter::margins() const {
    return specOf(*this).margins();
}

void DropShadowFilter::apply(const render::PixelView& view) const {
    // Quality 0 is not cut short here, since the offset alone can bring the shadow out from behind
    // the shape.
    paintGlow(view, specOf(*this));
}

namespace {
// These defaults repeat those of the constructor in the header; change both together.
const auto registration =
    Registration<DropShadowFilter>(u"flash.filters.DropShadowFilter", u"flash.filters.BitmapFilter")
        .constructor<double, double, uint32_t, double, double, double, double, int32_t, bool, bool, bool>(
            4.0, 45.0, 0u, 1.0, 4.0, 4.0, 1.0, 1, false, false, false)
        .field(u"distance", &DropShadowFilter::distance)
        .field(u"angle", &DropShadowFilter::angle)
        .field(u"color", &DropShadowFilter::color)
        .field(u"alpha", &DropShadowFilter::alpha)
        .field(u"blurX", &DropShadowFilter::blurX)
        .field(u"blurY", &DropShadowFilter::blurY)
        .field(u"strength", &DropShadowFilter::strength)
        .field(u"quality", &DropShadowFilter::quality)
        .field(u"inner", &DropShadowFilter::inner)
        .field(u"knockout", &DropShadowFilter::knockout)
        .field(u"hideObject", &DropShadowFilter::hideObject);
}  // namespace

}  // namespace flash::filters
