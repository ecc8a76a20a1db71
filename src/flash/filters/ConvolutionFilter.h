// A matrix of weights over each pixel's neighbours: sharpening, embossing, edge finding, blurs.
#pragma once
#include <cstdint>
#include <vector>

#include "flash/core/Value.h"
#include "flash/filters/BitmapFilter.h"

namespace flash::filters {

class ConvolutionFilter : public BitmapFilter {
public:
    // The largest kernel side that is applied; the work grows with the kernel's area.
    static constexpr int32_t kMaxSide = 15;

    explicit ConvolutionFilter(double matrixX = 0, double matrixY = 0, std::vector<double> matrix = {},
                               double divisor = 1, double bias = 0, bool preserveAlpha = true, bool clamp = true,
                               uint32_t color = 0, double alpha = 0)
        : matrixX(matrixX), matrixY(matrixY), matrix(std::move(matrix)), divisor(divisor), bias(bias),
          preserveAlpha(preserveAlpha), clamp(clamp), color(color), alpha(alpha) {}
    // The runtime's constructor, with the matrix as an array.
    ConvolutionFilter(double matrixX, double matrixY, const Value& matrix, double divisor, double bias,
                      bool preserveAlpha, bool clamp, uint32_t color, double alpha);

    double matrixX, matrixY;
    std::vector<double> matrix;  // row by row; missing entries weigh 0
    double divisor, bias;
    bool preserveAlpha, clamp;
    uint32_t color;  // with `alpha`, what lies beyond the edges when they are not clamped
    double alpha;

    Value matrixValue() const;
    void setMatrixValue(const Value& v);

    std::shared_ptr<BitmapFilter> clone() const override;
    void apply(const render::PixelView& view) const override;
};

}  // namespace flash::filters
