// The pixel work shared by the glow, drop shadow, bevel and their gradient filters.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "flash/filters/BitmapFilter.h"

namespace flash::filters {

struct GlowSpec {
    enum class Placement { Outer, Inner, Full };
    Placement placement = Placement::Outer;
    // The glow's unpremultiplied colour for each strength-scaled mask value 0..255. A bevel's runs
    // from its highlight (0) through its flat middle (128) to its shadow (255).
    std::array<uint32_t, 256> ramp{};
    double blurX = 0, blurY = 0, strength = 1;
    int passes = 1;
    int dx = 0, dy = 0;
    bool knockout = false;
    bool hideObject = false;

    // The placement a filter's type names: "inner", "outer" or "full" (anything else: inner).
    static Placement placementOf(const std::u16string& type);
    // The shift of a filter that casts its glow at an angle (degrees) and a distance.
    void setOffset(double angle, double distance);
    FilterMargins margins() const;
    // A bevel samples the shape on both sides along its angle.
    FilterMargins bevelMargins() const;
};

// A ramp of one colour whose alpha follows the mask (glow and drop shadow).
std::array<uint32_t, 256> solidRamp(uint32_t rgb, double alpha);
void paintGlow(const render::PixelView& view, const GlowSpec& spec);

// A bevel's ramp: the highlight fading out towards the middle, the shadow fading in after it.
std::array<uint32_t, 256> bevelRamp(uint32_t highlight, double highlightAlpha, uint32_t shadow, double shadowAlpha);
// Lights the edges that face the light (against the angle) with the ramp's start and shades the
// edges facing away with its end; the flat parts take its middle.
void paintBevel(const render::PixelView& view, const GlowSpec& spec);

}  // namespace flash::filters
