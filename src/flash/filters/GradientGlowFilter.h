// A glow whose colour follows a gradient from its outer edge to the object's shape.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "flash/core/Value.h"
#include "flash/filters/BitmapFilter.h"

namespace flash::filters {

class GradientGlowFilter : public BitmapFilter {
public:
    GradientGlowFilter(double distance = 4, double angle = 45, std::vector<uint32_t> colors = {},
                       std::vector<double> alphas = {}, std::vector<double> ratios = {}, double blurX = 4,
                       double blurY = 4, double strength = 1, int32_t quality = 1, std::u16string type = u"inner",
                       bool knockout = false);
    // The runtime's constructor, with the three lists as arrays.
    GradientGlowFilter(double distance, double angle, const Value& colors, const Value& alphas, const Value& ratios,
                       double blurX, double blurY, double strength, int32_t quality, std::u16string type,
                       bool knockout);

    double distance, angle;
    std::vector<uint32_t> colors;
    std::vector<double> alphas;
    std::vector<double> ratios;
    double blurX, blurY, strength;
    int32_t quality;
    std::u16string type;  // "inner", "outer" or "full"
    bool knockout;

    Value colorsValue() const;
    void setColorsValue(const Value& v);
    Value alphasValue() const;
    void setAlphasValue(const Value& v);
    Value ratiosValue() const;
    void setRatiosValue(const Value& v);

    std::shared_ptr<BitmapFilter> clone() const override;
    FilterMargins margins() const override;
    void apply(const render::PixelView& view) const override;
};

}  // namespace flash::filters
