// A 4 x 5 matrix applied to every pixel's red, green, blue and alpha (grey looks, tints).
#pragma once
#include <array>
#include <vector>

#include "flash/core/Value.h"
#include "flash/filters/BitmapFilter.h"

namespace flash::filters {

class ColorMatrixFilter : public BitmapFilter {
public:
    using Values = std::array<double, 20>;
    static constexpr Values IDENTITY = {1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0};

    // Rows red, green, blue, alpha; each row's fifth entry is an offset in 0..255 units.
    explicit ColorMatrixFilter(const Values& matrix = IDENTITY) : matrix_(matrix) {}
    // The runtime's constructor: an array of 20 numbers, or null for the identity.
    explicit ColorMatrixFilter(const Value& matrix);

    const Values& matrix() const { return matrix_; }
    void setMatrix(const Values& m) { matrix_ = m; }
    Value matrixValue() const;
    // Missing entries count as 0, extra ones are ignored; null is the identity.
    void setMatrixValue(const Value& list);

    std::shared_ptr<BitmapFilter> clone() const override;
    void apply(const render::PixelView& view) const override;
    // One unpremultiplied 0xAARRGGBB colour through the matrix.
    uint32_t transform(uint32_t argb) const;

private:
    Values matrix_;
};

}  // namespace flash::filters
