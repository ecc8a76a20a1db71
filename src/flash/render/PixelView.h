// A view of premultiplied 0xAARRGGBB pixels (Cairo's ARGB32 layout) that filters work on.
#pragma once
#include <cstddef>
#include <cstdint>

namespace flash::render {

struct PixelView {
    uint32_t* data = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;  // in pixels

    uint32_t* row(int y) const { return data + static_cast<ptrdiff_t>(y) * stride; }
};

// Unpremultiplied <-> premultiplied conversions of one pixel.
uint32_t premultiply(uint32_t argb);
uint32_t unpremultiply(uint32_t pixel);

}  // namespace flash::render
