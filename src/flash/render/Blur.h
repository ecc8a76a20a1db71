// Box blurs over pixel buffers: repeated passes approximate the runtime's filter quality levels.
#pragma once
#include <cstdint>
#include <vector>

#include "flash/render/PixelView.h"

namespace flash::render {

// Blurs all four premultiplied channels in place; blurX/blurY are box widths in pixels.
void blurPixels(const PixelView& view, double blurX, double blurY, int passes);
// Blurs one 8-bit plane (an alpha mask) of width by height in place; beyond its edges the plane
// reads as `outside` (an inner glow's inverted mask is full there).
void blurPlane(std::vector<uint8_t>& plane, int width, int height, double blurX, double blurY, int passes,
               uint8_t outside = 0);
// How far, in pixels, a blur of that box width and pass count spreads beyond the source.
int blurSpread(double blur, int passes);

}  // namespace flash::render
