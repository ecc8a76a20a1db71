/*
 * Converts a pixel between straight and premultiplied alpha in rounded integer steps.
 */
#include "flash/render/PixelView.h"

namespace flash::render {

uint32_t premultiply(uint32_t argb) {
    const uint32_t a = argb >> 24;
    if (a == 255) return argb;
    if (a == 0) return 0;
    auto mul = [a](uint32_t c) { return (c * a + 127) / 255; };
    return a << 24 | mul((argb >> 16) & 0xFF) << 16 | mul((argb >> 8) & 0xFF) << 8 | mul(argb & 0xFF);
}

uint32_t unpremultiply(uint32_t pixel) {
    const uint32_t a = pixel >> 24;
    if (a == 255) return pixel;
    if (a == 0) return 0;
    auto div = [a](uint32_t c) {
        // A colour above its alpha, such as 200 at alpha 100, gives 510 and is capped so it cannot
        // spill into the next channel.
        const uint32_t v = (c * 255 + a / 2) / a;
        return v > 255 ? 255u : v;
    };
    return a << 24 | div((pixel >> 16) & 0xFF) << 16 | div((pixel >> 8) & 0xFF) << 8 | div(pixel & 0xFF);
}

}  // namespace flash::render
