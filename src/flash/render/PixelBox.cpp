/*
 * Turns a floating-point device rectangle into whole pixels, clamping each edge to the limit while
 * still a double, so the integer cast cannot overflow.
 */
#include "flash/render/PixelBox.h"

#include <cmath>

namespace flash::render {

PixelBox PixelBox::around(const geom::Rect& r, const PixelBox& limit) {
    if (!std::isfinite(r.x) || !std::isfinite(r.y) || !std::isfinite(r.width) || !std::isfinite(r.height))
        return limit;
    auto clamp = [](double v, int32_t lo, int32_t hi) {
        return static_cast<int32_t>(std::clamp(v, static_cast<double>(lo), static_cast<double>(hi)));
    };
    // An x range of 2.3 to 5.6 becomes 1 to 7 in a roomy limit.
    const PixelBox box{clamp(std::floor(r.x) - 1, limit.x0, limit.x1), clamp(std::floor(r.y) - 1, limit.y0, limit.y1),
                       clamp(std::ceil(r.right()) + 1, limit.x0, limit.x1),
                       clamp(std::ceil(r.bottom()) + 1, limit.y0, limit.y1)};
    return box.empty() ? PixelBox{} : box;
}

}  // namespace flash::render
