/*
 * Replaces each pixel by a weighted sum of its neighbourhood, channel by channel. The fields can
 * be set freely and are stored as given, so the kernel's sides, the number of weights and the
 * divisor are reconciled only when apply() runs. It then sums over plain colours and premultiplies
 * each result as it goes back into the view.
 */
#include "flash/filters/ConvolutionFilter.h"

#include <algorithm>
#include <cmath>

#include "flash/core/Registration.h"
#include "flash/display/ValueLists.h"

namespace flash::filters {
namespace {

int32_t side(double v) {
    // NaN, infinities, zero and negatives become 0, which apply() takes as nothing to do;
    // fractions are cut, so 3.9 gives 3. The cap keeps the cast within int32_t while still
    // exceeding kMaxSide, so a huge side is refused and not mistaken for a small one.
    return std::isfinite(v) && v > 0 ? static_cast<int32_t>(std::min(v, 1e6)) : 0;
}

double finiteOr(double v, double fallback) {
    return std::isfinite(v) ? v : fallback;
}

}  // namespace

ConvolutionFilter::ConvolutionFilter(double matrixX, double matrixY, const Value& matrix, double divisor, double bias,
                                     bool preserveAlpha, bool clamp, uint32_t color, double alpha)
    : ConvolutionFilter(matrixX, matrixY, display::numbersOf(matrix), divisor, bias, preserveAlpha, clamp, color,
                        alpha) {}

Value ConvolutionFilter::matrixValue() const {
    return display::arrayOfNumbers(matrix);
}

void ConvolutionFilter::setMatrixValue(const Value& v) {
    matrix = display::numbersOf(v);
}

std::shared_ptr<BitmapFilter> ConvolutionFilter::clone() const {
    return create<ConvolutionFilter>(matrixX, matrixY, matrix, divisor, bias, preserveAlpha, clamp, color, alpha);
}

void ConvolutionFilter::apply(const render::PixelView& view) const {
    const int32_t mx = side(matrixX), my = side(matrixY);
    const int w = view.width, h = view.height;
    // A kernel with a side above kMaxSide is not cropped: the view stays as it is.
    if (!view.data || w <= 0 || h <= 0 || mx == 0 || my == 0 || mx > kMaxSide || my > kMaxSide) return;
    std::vector<double> weights(static_cast<size_t>(mx) * my, 0);
    for (size_t i = 0; i < weights.size() && i < matrix.size(); ++i) weights[i] = finiteOr(matrix[i], 0);
    // A divisor of 0, NaN or infinity counts as 1, so the sums below never divide by zero.
    const double div = finiteOr(divisor, 1) == 0 ? 1 : finiteOr(divisor, 1), add = finiteOr(bias, 0);

    // The colours unpremultiplied, in a copy that the sums read while the view is written.
    std::vector<uint32_t> source(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) source[static_cast<size_t>(y) * w + x] = render::unpremultiply(view.row(y)[x]);
    const auto a = static_cast<uint32_t>(std::lround(std::clamp(finiteOr(alpha, 0), 0.0, 1.0) * 255));
    const uint32_t beyond = a << 24 | (color & 0xFFFFFF);
    const auto sample = [&](int x, int y) {
        if (x >= 0 && y >= 0 && x < w && y < h) return source[static_cast<size_t>(y) * w + x];
        if (!clamp) return beyond;
        // Pulls the position back to the nearest edge pixel: in a view 10 wide, column -2 reads
        // column 0 and column 11 reads column 9.
        return source[static_cast<size_t>(std::clamp(y, 0, h - 1)) * w + std::clamp(x, 0, w - 1)];
    };
    const auto byte = [](double v) { return static_cast<uint32_t>(std::clamp(std::lround(v), 0L, 255L)); };
    // The kernel's own centre. A side of 3 reaches from -1 to 1; an even side has no middle and
    // leans towards lower coordinates, so 4 reaches from -2 to 1.
    const int cx = mx / 2, cy = my / 2;
    for (int y = 0; y < h; ++y) {
        uint32_t* row = view.row(y);
        for (int x = 0; x < w; ++x) {
            double sum[4] = {};
            for (int j = 0; j < my; ++j)
                for (int i = 0; i < mx; ++i) {
                    const double k = weights[static_cast<size_t>(j) * mx + i];
                    if (k == 0) continue;
                    const uint32_t p = sample(x + i - cx, y + j - cy);
                    // Channels run from the low byte up: blue, green, red, then alpha in sum[3].
                    for (int c = 0; c < 4; ++c) sum[c] += k * ((p >> (8 * c)) & 0xFF);
                }
            uint32_t out = 0;
            // The bias comes after the division, in 0..255 units: nine weights of 1 over a flat 90
            // sum to 810, a divisor of 9 gives 90, and a bias of 10 makes it 100.
            for (int c = 0; c < 3; ++c) out |= byte(sum[c] / div + add) << (8 * c);
            // The preserved alpha comes from the copy, at the pixel itself and not its neighbours.
            const uint32_t outAlpha = preserveAlpha ? source[static_cast<size_t>(y) * w + x] >> 24 : byte(sum[3] / div + add);
            row[x] = render::premultiply(out | outAlpha << 24);
        }
    }
}

namespace {
const auto registration =
    Registration<ConvolutionFilter>(u"flash.filters.ConvolutionFilter", u"flash.filters.BitmapFilter")
        .constructor<double, double, Value, double, double, bool, bool, uint32_t, double>(
            0.0, 0.0, Value(null), 1.0, 0.0, true, true, 0u, 0.0)
        .field(u"matrixX", &ConvolutionFilter::matrixX)
        .field(u"matrixY", &ConvolutionFilter::matrixY)
        .accessor(u"matrix", &ConvolutionFilter::matrixValue, &ConvolutionFilter::setMatrixValue)
        .field(u"divisor", &ConvolutionFilter::divisor)
        .field(u"bias", &ConvolutionFilter::bias)
        .field(u"preserveAlpha", &ConvolutionFilter::preserveAlpha)
        .field(u"clamp", &ConvolutionFilter::clamp)
        .field(u"color", &ConvolutionFilter::color)
        .field(u"alpha", &ConvolutionFilter::alpha);
}  // namespace

}  // namespace flash::filters
