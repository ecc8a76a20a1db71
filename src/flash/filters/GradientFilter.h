// What the gradient glow and gradient bevel share: a colour ramp from lists of colours, alphas and
// ratios, cast at an angle and a distance, blurred, inside, outside or over the whole object.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "flash/core/Registration.h"
#include "flash/core/Value.h"
#include "flash/filters/BitmapFilter.h"
#include "flash/filters/GlowPainter.h"

namespace flash::filters {

class GradientFilter : public BitmapFilter {
public:
    GradientFilter(double distance = 4, double angle = 45, std::vector<uint32_t> colors = {},
                   std::vector<double> alphas = {}, std::vector<double> ratios = {}, double blurX = 4,
                   double blurY = 4, double strength = 1, int32_t quality = 1, std::u16string type = u"inner",
                   bool knockout = false);
    // The runtime's constructor, with the three lists as arrays.
    GradientFilter(double distance, double angle, const Value& colors, const Value& alphas, const Value& ratios,
                   double blurX, double blurY, double strength, int32_t quality, std::u16string type, bool knockout);

    double distance, angle;  // angle in degrees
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

protected:
    // Everything but the ramp's meaning, which each filter reads its own way.
    GlowSpec spec() const;
    // The gradient sampled at each ratio 0..255; the lists pair up by position, extra entries ignored.
    std::array<uint32_t, 256> ramp() const;
};

// The runtime's class record of a gradient filter: its constructor and properties.
template <class T>
Registration<T> gradientFilterRegistration(std::u16string name) {
    return Registration<T>(std::move(name), u"flash.filters.BitmapFilter")
        .template constructor<double, double, Value, Value, Value, double, double, double, int32_t, std::u16string, bool>(
            4.0, 45.0, Value(null), Value(null), Value(null), 4.0, 4.0, 1.0, 1, std::u16string(u"inner"), false)
        .field(u"distance", &T::distance)
        .field(u"angle", &T::angle)
        .accessor(u"colors", &T::colorsValue, &T::setColorsValue)
        .accessor(u"alphas", &T::alphasValue, &T::setAlphasValue)
        .accessor(u"ratios", &T::ratiosValue, &T::setRatiosValue)
        .field(u"blurX", &T::blurX)
        .field(u"blurY", &T::blurY)
        .field(u"strength", &T::strength)
        .field(u"quality", &T::quality)
        .field(u"type", &T::type)
        .field(u"knockout", &T::knockout);
}

}  // namespace flash::filters
