// The pixel work shared by the glow, drop shadow and gradient glow filters.
#pragma once
#include <array>
#include <cstdint>

#include "flash/filters/BitmapFilter.h"

namespace flash::filters {

struct GlowSpec {
    enum class Placement { Outer, Inner, Full };
    Placement placement = Placement::Outer;
    // The glow's unpremultiplied colour for each strength-scaled mask value 0..255.
    std::array<uint32_t, 256> ramp{};
    double blurX = 0, blurY = 0, strength = 1;
    int passes = 1;
    int dx = 0, dy = 0;
    bool knockout = false;
    bool hideObject = false;

    // The shift of a filter that casts its glow at an angle (degrees) and a distance.
    void setOffset(double angle, double distance);
    FilterMargins margins() const;
};

// A ramp of one colour whose alpha follows the mask (glow and drop shadow).
std::array<uint32_t, 256> solidRamp(uint32_t rgb, double alpha);
void paintGlow(const render::PixelView& view, const GlowSpec& spec);

}  // namespace flash::filters
