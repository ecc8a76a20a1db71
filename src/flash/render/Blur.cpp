#include "flash/render/Blur.h"

#include <algorithm>
#include <cmath>

namespace flash::render {
namespace {

int radiusOf(double blur) {
    if (!(blur > 1)) return 0;
    return static_cast<int>(std::min(blur, 255.0) / 2);
}

// One box pass over a line of n samples of C channels, outside samples counting as 0.
template <int C, class T>
void boxLine(T* line, ptrdiff_t step, int n, int r, std::vector<uint32_t>& scratch) {
    scratch.resize(static_cast<size_t>(n) * C);
    const uint32_t window = 2 * r + 1;
    uint32_t sum[C] = {};
    auto channel = [&](int i, int c) -> uint32_t {
        if (i < 0 || i >= n) return 0;
        if constexpr (C == 1)
            return line[i * step];
        else
            return (line[i * step] >> (8 * c)) & 0xFF;
    };
    for (int i = -r; i <= r; ++i)
        for (int c = 0; c < C; ++c) sum[c] += channel(i, c);
    for (int i = 0; i < n; ++i) {
        for (int c = 0; c < C; ++c) {
            scratch[static_cast<size_t>(i) * C + c] = (sum[c] + window / 2) / window;
            sum[c] += channel(i + r + 1, c);
            sum[c] -= channel(i - r, c);
        }
    }
    for (int i = 0; i < n; ++i) {
        if constexpr (C == 1) {
            line[i * step] = static_cast<T>(scratch[i]);
        } else {
            uint32_t v = 0;
            for (int c = 0; c < C; ++c) v |= scratch[static_cast<size_t>(i) * C + c] << (8 * c);
            line[i * step] = v;
        }
    }
}

template <int C, class T>
void blur(T* data, int width, int height, ptrdiff_t stride, double blurX, double blurY, int passes) {
    const int rx = radiusOf(blurX), ry = radiusOf(blurY);
    passes = std::clamp(passes, 1, 15);
    std::vector<uint32_t> scratch;
    for (int p = 0; p < passes; ++p) {
        if (rx > 0)
            for (int y = 0; y < height; ++y) boxLine<C>(data + y * stride, 1, width, rx, scratch);
        if (ry > 0)
            for (int x = 0; x < width; ++x) boxLine<C>(data + x, stride, height, ry, scratch);
    }
}

}  // namespace

void blurPixels(const PixelView& view, double blurX, double blurY, int passes) {
    if (!view.data || view.width <= 0 || view.height <= 0) return;
    blur<4>(view.data, view.width, view.height, view.stride, blurX, blurY, passes);
}

void blurPlane(std::vector<uint8_t>& plane, int width, int height, double blurX, double blurY, int passes) {
    if (plane.size() < static_cast<size_t>(width) * height || width <= 0 || height <= 0) return;
    blur<1>(plane.data(), width, height, width, blurX, blurY, passes);
}

int blurSpread(double blur, int passes) {
    return radiusOf(blur) * std::clamp(passes, 1, 15);
}

}  // namespace flash::render
