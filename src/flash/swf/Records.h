// The small records of the movie format: rectangles in twips, matrices, colour transforms, colours.
#pragma once
#include <cstdint>

namespace flash::swf {

inline constexpr int32_t kTwipsPerPixel = 20;
inline constexpr int32_t kFixedOne = 0x10000;  // 16.16 fixed point
inline constexpr int16_t kFixed8One = 0x100;   // 8.8 fixed point

struct Rect {
    int32_t xMin = 0, xMax = 0, yMin = 0, yMax = 0;
    bool operator==(const Rect&) const = default;
};

// Scale and rotate-skew terms are 16.16 fixed point, translation in twips.
struct Matrix {
    int32_t scaleX = kFixedOne, scaleY = kFixedOne;
    int32_t rotateSkew0 = 0, rotateSkew1 = 0;
    int32_t translateX = 0, translateY = 0;
    bool operator==(const Matrix&) const = default;
};

// Multipliers are 8.8 fixed point; alpha terms are used only where the record carries alpha.
struct ColorTransform {
    int16_t redMult = kFixed8One, greenMult = kFixed8One, blueMult = kFixed8One, alphaMult = kFixed8One;
    int16_t redAdd = 0, greenAdd = 0, blueAdd = 0, alphaAdd = 0;
    bool operator==(const ColorTransform&) const = default;
};

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 255;
    bool operator==(const Rgba&) const = default;
    uint32_t rgb() const { return uint32_t(r) << 16 | uint32_t(g) << 8 | b; }
    uint32_t argb() const { return uint32_t(a) << 24 | rgb(); }
};

}  // namespace flash::swf
