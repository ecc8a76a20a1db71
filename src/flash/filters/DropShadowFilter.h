// A shadow of the object's shape, offset by a distance at an angle.
#pragma once
#include <cstdint>

#include "flash/filters/BitmapFilter.h"

namespace flash::filters {

// Holds a shadow's settings as plain public fields, which margins() and apply() read on each call,
// so they may change between calls without any update step.
class DropShadowFilter : public BitmapFilter {
public:
    explicit DropShadowFilter(double distance = 4, double angle = 45, uint32_t color = 0, double alpha = 1,
                              double blurX = 4, double blurY = 4, double strength = 1, int32_t quality = 1,
                              bool inner = false, bool knockout = false, bool hideObject = false)
        : distance(distance), angle(angle), color(color), alpha(alpha), blurX(blurX), blurY(blurY),
          strength(strength), quality(quality), inner(inner), knockout(knockout), hideObject(hideObject) {}

    double distance, angle;  // angle in degrees
    // Only the low 24 bits count; the opacity comes from alpha.
    uint32_t color;
    // Stored unchecked: painting limits alpha to 0..1 and strength to 0..255, with NaN as 0.
    double alpha, blurX, blurY, strength;
    int32_t quality;
    bool inner, knockout, hideObject;

    std::shared_ptr<BitmapFilter> clone() const override;
    FilterMargins margins() const override;
    void apply(const render::PixelView& view) const override;
};

}  // namespace flash::filters
