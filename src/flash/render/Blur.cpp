/*
 * Blurs pixel buffers in place by running a sliding box average along rows, then along columns,
 * once per pass. Both public blur functions check their buffer and call the same template, with
 * four channels packed in a word or one per sample. blurSpread uses the same radius and pass
 * limits, so its margin matches what the blur does.
 */
#include "flash/render/Blur.h"

#include <algorithm>
#include <cmath>

namespace flash::render {
namespace {

// The negated test also sends NaN to 0. Widths act in steps: 4 and 5 both give radius 2, a box of
// 5 samples, and the cap at 255 gives 127.
int radiusOf(double blur) {
    if (!(blur > 1)) return 0;
    return static_cast<int>(std::min(blur, 255.0) / 2);
}

// One box pass over a line of n samples of C channels, outside samples counting as `outside`. The
// line is spread into a padded buffer first so that the sliding window needs no bounds tests.
template <int C, class T>
void boxLine(T* line, ptrdiff_t step, int n, int r, std::vector<uint32_t>& padded, uint32_t outside) {
    const size_t width = static_cast<size_t>(n) + 2 * static_cast<size_t>(r) + 1;
    padded.assign(width * C, outside);
    for (int i = 0; i < n; ++i) {
        const uint32_t v = line[i * step];
        uint32_t* slot = &padded[(static_cast<size_t>(i) + r) * C];
        if constexpr (C == 1)
            slot[0] = v;
        else
            for (int c = 0; c < C; ++c) slot[c] = (v >> (8 * c)) & 0xFF;
    }
    // Adding half the window rounds the average to the nearest integer instead of down.
    const uint32_t window = 2 * r + 1, half = window / 2;
    uint32_t sum[C] = {};
    for (int k = 0; k < 2 * r; ++k)
        for (int c = 0; c < C; ++c) sum[c] += padded[static_cast<size_t>(k) * C + c];
    for (int i = 0; i < n; ++i) {
        const uint32_t* enter = &padded[(static_cast<size_t>(i) + 2 * r) * C];
        const uint32_t* leave = &padded[static_cast<size_t>(i) * C];
        uint32_t out = 0;
        for (int c = 0; c < C; ++c) {
            sum[c] += enter[c];
            const uint32_t v = (sum[c] + half) / window;
            if constexpr (C == 1)
                out = v;
            else
                out |= v << (8 * c);
            sum[c] -= leave[c];
        }
        line[i * step] = static_cast<T>(out);
    }
}

// The stride counts elements of T, not bytes. A zero radius skips that direction, and scratch is
// shared so that lines can reuse its memory.
template <int C, class T>
void blur(T* data, int width, int height, ptrdiff_t stride, double blurX, double blurY, int passes, uint32_t outside) {
    const int rx = radiusOf(blurX), ry = radiusOf(blurY);
    passes = std::clamp(passes, 1, 15);
    std::vector<uint32_t> scratch;
    for (int p = 0; p < passes; ++p) {
        if (rx > 0)
            for (int y = 0; y < height; ++y) boxLine<C>(data + y * stride, 1, width, rx, scratch, outside);
        if (ry > 0)
            for (int x = 0; x < width; ++x) boxLine<C>(data + x, stride, height, ry, scratch, outside);
    }
}

}  // namespace

void blurPixels(const PixelView& view, double blurX, double blurY, int passes) {
    if (!view.data || view.width <= 0 || view.height <= 0) return;
    blur<4>(view.data, view.width, view.height, view.stride, blurX, blurY, passes, 0);
}

void blurPlane(std::vector<uint8_t>& plane, int width, int height, double blurX, double blurY, int passes,
               uint8_t outside) {
    // A plane shorter than width times height is left untouched.
    if (plane.size() < static_cast<size_t>(width) * height || width <= 0 || height <= 0) return;
    blur<1>(plane.data(), width, height, width, blurX, blurY, passes, outside);
}

// Each pass reaches one radius further: width 5 over 3 passes gives 2 * 3 = 6.
int blurSpread(double blur, int passes) {
    return radiusOf(blur) * std::clamp(passes, 1, 15);
}

}  // namespace flash::render
