// A blur of the whole object, colours and alpha alike.
#pragma once
#include <cstdint>

#include "flash/filters/BitmapFilter.h"

namespace flash::filters {

class BlurFilter : public BitmapFilter {
public:
    explicit BlurFilter(double blurX = 4, double blurY = 4, int32_t quality = 1)
        : blurX(blurX), blurY(blurY), quality(quality) {}

    double blurX, blurY;
    int32_t quality;

    std::shared_ptr<BitmapFilter> clone() const override;
    FilterMargins margins() const override;
    void apply(const render::PixelView& view) const override;
};

}  // namespace flash::filters
