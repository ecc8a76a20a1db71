// A bevel whose colours follow a gradient: its start lights the edges towards the light, its end
// shades those away from it, its middle (ratio 128) lies over the flat parts.
#pragma once
#include "flash/filters/GradientFilter.h"

namespace flash::filters {

class GradientBevelFilter : public GradientFilter {
public:
    using GradientFilter::GradientFilter;

    std::shared_ptr<BitmapFilter> clone() const override;
    FilterMargins margins() const override;
    void apply(const render::PixelView& view) const override;
};

}  // namespace flash::filters
