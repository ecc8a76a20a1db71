// Lit and shaded edges that make an object look raised: a highlight towards the light, a shadow away from it.
#pragma once
#include <cstdint>
#include <string>

#include "flash/filters/BitmapFilter.h"

namespace flash::filters {

class BevelFilter : public BitmapFilter {
public:
    explicit BevelFilter(double distance = 4, double angle = 45, uint32_t highlightColor = 0xFFFFFF,
                         double highlightAlpha = 1, uint32_t shadowColor = 0x000000, double shadowAlpha = 1,
                         double blurX = 4, double blurY = 4, double strength = 1, int32_t quality = 1,
                         std::u16string type = u"inner", bool knockout = false)
        : distance(distance), angle(angle), highlightColor(highlightColor), highlightAlpha(highlightAlpha),
          shadowColor(shadowColor), shadowAlpha(shadowAlpha), blurX(blurX), blurY(blurY), strength(strength),
          quality(quality), type(std::move(type)), knockout(knockout) {}

    double distance, angle;  // angle in degrees
    uint32_t highlightColor;
    double highlightAlpha;
    uint32_t shadowColor;
    double shadowAlpha, blurX, blurY, strength;
    int32_t quality;
    std::u16string type;  // "inner", "outer" or "full"
    bool knockout;

    std::shared_ptr<BitmapFilter> clone() const override;
    FilterMargins margins() const override;
    void apply(const render::PixelView& view) const override;
};

}  // namespace flash::filters
