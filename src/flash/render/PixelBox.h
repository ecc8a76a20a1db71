// A box of whole device pixels, [x0, x1) by [y0, y1): what a display object covered on a surface.
#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

#include "flash/geom/Rectangle.h"

namespace flash::render {

struct PixelBox {
    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    bool empty() const { return x1 <= x0 || y1 <= y0; }
    int64_t area() const { return empty() ? 0 : int64_t{x1 - x0} * (y1 - y0); }
    bool meets(const PixelBox& o) const { return !empty() && !o.empty() && x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    PixelBox united(const PixelBox& o) const {
        if (empty()) return o;
        if (o.empty()) return *this;
        return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
    }
    PixelBox clipped(const PixelBox& o) const {
        const PixelBox r{std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
        return r.empty() ? PixelBox{} : r;
    }
    bool operator==(const PixelBox&) const = default;

    // The pixels a device-space rectangle touches, one pixel wider on each side for antialiasing,
    // within `limit`; a rectangle that is not finite covers all of it.
    static PixelBox around(const geom::Rect& r, const PixelBox& limit);
};

inline bool meetsAny(const std::vector<PixelBox>& boxes, const PixelBox& box) {
    return std::any_of(boxes.begin(), boxes.end(), [&](const PixelBox& b) { return b.meets(box); });
}

}  // namespace flash::render
