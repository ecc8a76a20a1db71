/*
 * Recolours each pixel on its own through a 4 x 5 matrix. apply() walks the view in place, undoes
 * the premultiplication before transform() and restores it afterwards, because the matrix works on
 * plain colours. The runtime reads and writes the matrix as an array, which setMatrixValue()
 * brings to exactly 20 entries.
 */
#include "flash/filters/ColorMatrixFilter.h"

#include <algorithm>
#include <cmath>

#include "flash/core/Registration.h"
#include "flash/display/ValueLists.h"

namespace flash::filters {

ColorMatrixFilter::ColorMatrixFilter(const Value& matrix) : matrix_(IDENTITY) {
    setMatrixValue(matrix);
}

Value ColorMatrixFilter::matrixValue() const {
    return display::arrayOfNumbers(std::vector<double>(matrix_.begin(), matrix_.end()));
}

void ColorMatrixFilter::setMatrixValue(const Value& list) {
    if (list.isNullish()) {
        matrix_ = IDENTITY;
        return;
    }
    const auto numbers = display::numbersOf(list);
    for (size_t i = 0; i < matrix_.size(); ++i) {
        // The padding is 0, not the identity's entries: an array of only 5 numbers zeroes the
        // alpha row, so each pixel turns fully transparent.
        const double v = i < numbers.size() ? numbers[i] : 0;
        matrix_[i] = std::isnan(v) ? 0 : v;
    }
}

std::shared_ptr<BitmapFilter> ColorMatrixFilter::clone() const {
    return create<ColorMatrixFilter>(matrix_);
}

uint32_t ColorMatrixFilter::transform(uint32_t argb) const {
    const double in[4] = {static_cast<double>((argb >> 16) & 0xFF), static_cast<double>((argb >> 8) & 0xFF),
                          static_cast<double>(argb & 0xFF), static_cast<double>(argb >> 24)};
    uint32_t out[4];
    for (int row = 0; row < 4; ++row) {
        const double* m = &matrix_[static_cast<size_t>(row) * 5];
        const double v = m[0] * in[0] + m[1] * in[1] + m[2] * in[2] + m[3] * in[3] + m[4];
        // Adding 0.5 makes the truncating cast round to nearest, so 127.6 becomes 128. With a
        // weight of 1 and an offset of 50, a red of 230 reaches 280 and is held at 255.
        out[row] = static_cast<uint32_t>(std::clamp(v, 0.0, 255.0) + 0.5);
        if (out[row] > 255) out[row] = 255;
    }
    return out[3] << 24 | out[0] << 16 | out[1] << 8 | out[2];
}

void ColorMatrixFilter::apply(const render::PixelView& view) const {
    if (!view.data) return;
    for (int y = 0; y < view.height; ++y) {
        uint32_t* row = view.row(y);
        // Primed with the result for an empty pixel, which need not be empty itself: an alpha
        // offset of 255 makes it opaque.
        uint32_t lastIn = 0, lastOut = render::premultiply(transform(0));
        for (int x = 0; x < view.width; ++x) {
            // Neighbouring pixels are often equal: reuse the last result.
            if (row[x] != lastIn) {
                lastIn = row[x];
                lastOut = render::premultiply(transform(render::unpremultiply(lastIn)));
            }
            row[x] = lastOut;
        }
    }
}

namespace {
const auto registration =
    Registration<ColorMatrixFilter>(u"flash.filters.ColorMatrixFilter", u"flash.filters.BitmapFilter")
        .constructor<Value>(Value(null))
        .accessor(u"matrix", &ColorMatrixFilter::matrixValue, &ColorMatrixFilter::setMatrixValue);
}  // namespace

}  // namespace flash::filters
