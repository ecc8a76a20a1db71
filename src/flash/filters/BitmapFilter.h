// The base of display filters: a filter is data that the renderer applies to an object's pixels.
#pragma once
#include <memory>

#include "flash/core/Object.h"
#include "flash/render/PixelView.h"

namespace flash::filters {

// How far a filter's output reaches beyond its source, in pixels per side.
struct FilterMargins {
    int left = 0, top = 0, right = 0, bottom = 0;
    FilterMargins plus(const FilterMargins& o) const {
        return {left + o.left, top + o.top, right + o.right, bottom + o.bottom};
    }
};

class BitmapFilter : public Object {
public:
    virtual std::shared_ptr<BitmapFilter> clone() const = 0;
    virtual FilterMargins margins() const { return {}; }
    // Filters the pixels in place; the source sits inside with at least margins() of room around it.
    virtual void apply(const render::PixelView& view) const = 0;
};

}  // namespace flash::filters
