// The names that gradient fills and bitmaps take: gradient types, spreads, interpolation, snapping.
#pragma once
#include <string>

namespace flash::display {

struct GradientType {
    inline static const std::u16string LINEAR = u"linear";
    inline static const std::u16string RADIAL = u"radial";
};

struct SpreadMethod {
    inline static const std::u16string PAD = u"pad";
    inline static const std::u16string REFLECT = u"reflect";
    inline static const std::u16string REPEAT = u"repeat";
};

struct InterpolationMethod {
    inline static const std::u16string RGB = u"rgb";
    inline static const std::u16string LINEAR_RGB = u"linearRGB";
};

struct PixelSnapping {
    inline static const std::u16string AUTO = u"auto";
    inline static const std::u16string ALWAYS = u"always";
    inline static const std::u16string NEVER = u"never";
};

}  // namespace flash::display
