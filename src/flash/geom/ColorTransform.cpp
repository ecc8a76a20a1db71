/*
 * Combines and applies colour changes in which each channel becomes value * multiplier + offset.
 * The ColorTransform object holds the eight numbers; adjust() copies them into a plain
 * ColorAdjust, where the arithmetic is done, and concat() writes the combined result back.
 * Clamping waits until apply() packs a colour, so chained transforms can pass through values
 * outside 0..255 without losing them.
 */
#include "flash/geom/ColorTransform.h"

#include <algorithm>
#include <cmath>

#include "flash/core/NumberText.h"
#include "flash/core/Registration.h"

namespace flash::geom {
namespace {
// Truncates rather than rounds, so 127.9 gives 127. The negated test also sends NaN to 0, which
// would otherwise reach the cast.
uint32_t channel(double v) {
    if (!(v > 0)) return 0;
    if (v >= 255) return 255;
    return static_cast<uint32_t>(v);
}
}  // namespace

// Expands outer(inner(v)), so the inner offset is scaled by the outer multiplier. With rm 0.5, ro
// 10 over rm 2, ro 20 the result is rm 1, ro 20: 100 becomes 120, the same as 220 halved plus 10.
ColorAdjust ColorAdjust::over(const ColorAdjust& i) const {
    return {rm * i.rm, gm * i.gm, bm * i.bm, am * i.am,
            ro + rm * i.ro, go + gm * i.go, bo + bm * i.bo, ao + am * i.ao};
}

uint32_t ColorAdjust::apply(uint32_t argb) const {
    const double a = argb >> 24, r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
    return channel(a * am + ao) << 24 | channel(r * rm + ro) << 16 | channel(g * gm + go) << 8 | channel(b * bm + bo);
}

ColorAdjust ColorTransform::adjust() const {
    return {redMultiplier, greenMultiplier, blueMultiplier, alphaMultiplier,
            redOffset,     greenOffset,     blueOffset,     alphaOffset};
}

uint32_t ColorTransform::color() const {
    // Wraps instead of clamping: the fraction is dropped and the low eight bits are kept, so 300
    // reads as 44 and -1 as 255.
    auto part = [](double v) { return static_cast<uint32_t>(static_cast<int32_t>(v)) & 0xFF; };
    return part(redOffset) << 16 | part(greenOffset) << 8 | part(blueOffset);
}

// The alpha multiplier and offset stay as they are, and bits above the low 24 are ignored.
void ColorTransform::setColor(uint32_t rgb) {
    redMultiplier = greenMultiplier = blueMultiplier = 0;
    redOffset = (rgb >> 16) & 0xFF;
    greenOffset = (rgb >> 8) & 0xFF;
    blueOffset = rgb & 0xFF;
}

void ColorTransform::concat(const std::shared_ptr<ColorTransform>& second) {
    if (!second) throw errors::nullReference();
    // Both operands are copied before any field is written, so an object may be concatenated with
    // itself.
    const ColorAdjust r = adjust().over(second->adjust());
    redMultiplier = r.rm, greenMultiplier = r.gm, blueMultiplier = r.bm, alphaMultiplier = r.am;
    redOffset = r.ro, greenOffset = r.go, blueOffset = r.bo, alphaOffset = r.ao;
}

std::u16string ColorTransform::toString() const {
    return u"(redMultiplier=" + numberToString(redMultiplier) + u", greenMultiplier=" + numberToString(greenMultiplier) +
           u", blueMultiplier=" + numberToString(blueMultiplier) + u", alphaMultiplier=" +
           numberToString(alphaMultiplier) + u", redOffset=" + numberToString(redOffset) + u", greenOffset=" +
           numberToString(greenOffset) + u", blueOffset=" + numberToString(blueOffset) + u", alphaOffset=" +
           numberToString(alphaOffset) + u")";
}

namespace {
const auto registration =
    Registration<ColorTransform>(u"flash.geom.ColorTransform", u"Object")
        .constructor<double, double, double, double, double, double, double, double>(1.0, 1.0, 1.0, 1.0, 0.0, 0.0,
                                                                                     0.0, 0.0)
        .field(u"redMultiplier", &ColorTransform::redMultiplier)
        .field(u"greenMultiplier", &ColorTransform::greenMultiplier)
        .field(u"blueMultiplier", &ColorTransform::blueMultiplier)
        .field(u"alphaMultiplier", &ColorTransform::alphaMultiplier)
        .field(u"redOffset", &ColorTransform::redOffset)
        .field(u"greenOffset", &ColorTransform::greenOffset)
        .field(u"blueOffset", &ColorTransform::blueOffset)
        .field(u"alphaOffset", &ColorTransform::alphaOffset)
        .accessor(u"color", &ColorTransform::color, &ColorTransform::setColor)
        .method(u"concat", &ColorTransform::concat)
        .method(u"toString", &ColorTransform::toString);
}  // namespace

}  // namespace flash::geom
