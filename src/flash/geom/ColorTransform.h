// Per-channel multipliers and offsets applied to colours (the runtime's flash.geom.ColorTransform).
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "flash/core/Object.h"

namespace flash::geom {

// The plain value the renderer carries down the display list.
struct ColorAdjust {
    double rm = 1, gm = 1, bm = 1, am = 1;
    double ro = 0, go = 0, bo = 0, ao = 0;

    bool isIdentity() const { return rm == 1 && gm == 1 && bm == 1 && am == 1 && ro == 0 && go == 0 && bo == 0 && ao == 0; }
    // True when only the alpha multiplier differs from the identity.
    bool isAlphaOnly() const { return rm == 1 && gm == 1 && bm == 1 && ro == 0 && go == 0 && bo == 0 && ao == 0; }
    // `inner` applied first, then this one (a parent's transform over its child's).
    ColorAdjust over(const ColorAdjust& inner) const;
    // An unpremultiplied 0xAARRGGBB colour through the transform, each channel clamped to 0..255.
    uint32_t apply(uint32_t argb) const;
    bool operator==(const ColorAdjust&) const = default;
};

class ColorTransform : public Object {
public:
    explicit ColorTransform(double redMultiplier = 1, double greenMultiplier = 1, double blueMultiplier = 1,
                            double alphaMultiplier = 1, double redOffset = 0, double greenOffset = 0,
                            double blueOffset = 0, double alphaOffset = 0)
        : redMultiplier(redMultiplier), greenMultiplier(greenMultiplier), blueMultiplier(blueMultiplier),
          alphaMultiplier(alphaMultiplier), redOffset(redOffset), greenOffset(greenOffset), blueOffset(blueOffset),
          alphaOffset(alphaOffset) {}
    explicit ColorTransform(const ColorAdjust& c)
        : ColorTransform(c.rm, c.gm, c.bm, c.am, c.ro, c.go, c.bo, c.ao) {}

    double redMultiplier, greenMultiplier, blueMultiplier, alphaMultiplier;
    double redOffset, greenOffset, blueOffset, alphaOffset;

    ColorAdjust adjust() const;
    // The RGB offsets as one colour; setting it zeroes the colour multipliers (a solid tint).
    uint32_t color() const;
    void setColor(uint32_t rgb);
    // `second` is applied to a colour first, then this transform.
    void concat(const std::shared_ptr<ColorTransform>& second);

    std::u16string toString() const override;
};

}  // namespace flash::geom
