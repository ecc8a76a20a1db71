// A glow of one colour around (or inside) an object's shape.
#pragma once
#include <cstdint>

#include "flash/filters/BitmapFilter.h"

namespace flash::filters {

// Holds a glow's settings as plain public fields, read afresh by margins() and apply(), so they
// may change between calls.
class GlowFilter : public BitmapFilter {
public:
    explicit GlowFilter(uint32_t color = 0xFF0000, double alpha = 1, double blurX = 6, double blurY = 6,
                        double strength = 2, int32_t quality = 1, bool inner = false, bool knockout = false)
        : color(color), alpha(alpha), blurX(blurX), blurY(blurY), strength(strength), quality(quality), inner(inner),
          knockout(knockout) {}

    // Only the low 24 bits count; the opacity comes from alpha.
    uint32_t color;
    // Stored unchecked: painting limits alpha to 0..1 and strength to 0..255.
    double alpha, blurX, blurY, strength;
    int32_t quality;
    bool inner, knockout;

    std::shared_ptr<BitmapFilter> clone() const override;
    FilterMargins margins() const override;
    void apply(const render::PixelView& view) const override;
};

}  // namespace flash::filters
