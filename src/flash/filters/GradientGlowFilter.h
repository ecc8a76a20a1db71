// A glow whose colour follows a gradient from its outer edge to the object's shape.
#pragma once
#include "flash/filters/GradientFilter.h"

namespace flash::filters {

class GradientGlowFilter : public GradientFilter {
public:
    using GradientFilter::GradientFilter;

    std::shared_ptr<BitmapFilter> clone() const override;
    FilterMargins margins() const override;
    void apply(const render::PixelView& view) const override;
};

}  // namespace flash::filters
