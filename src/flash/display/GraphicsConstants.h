// The names that gradient fills and bitmaps take: gradient types, spreads, interpolation, snapping.
#pragma once
#include <cstdint>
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

// The values that drawing and bitmaps keep inside; the names above are for code that works by name.
enum class GradientSpread : uint8_t { Pad, Reflect, Repeat };
enum class GradientInterpolation : uint8_t { Rgb, LinearRgb };
enum class LineScale : uint8_t { Normal, None, Vertical, Horizontal };
enum class LineCap : uint8_t { Round, None, Square };
enum class LineJoint : uint8_t { Round, Miter, Bevel };
enum class Snapping : uint8_t { Auto, Always, Never };

}  // namespace flash::display
