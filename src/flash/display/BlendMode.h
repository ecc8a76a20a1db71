// How a display object's pixels combine with what lies below it: the names code sets, the values
// that objects keep, and the movie format's numbering.
#pragma once
#include <cstdint>
#include <string>

namespace flash::display {

struct BlendModeName {
    inline static const std::u16string NORMAL = u"normal";
    inline static const std::u16string LAYER = u"layer";
    inline static const std::u16string MULTIPLY = u"multiply";
    inline static const std::u16string SCREEN = u"screen";
    inline static const std::u16string LIGHTEN = u"lighten";
    inline static const std::u16string DARKEN = u"darken";
    inline static const std::u16string DIFFERENCE = u"difference";
    inline static const std::u16string ADD = u"add";
    inline static const std::u16string SUBTRACT = u"subtract";
    inline static const std::u16string INVERT = u"invert";
    inline static const std::u16string ALPHA = u"alpha";
    inline static const std::u16string ERASE = u"erase";
    inline static const std::u16string OVERLAY = u"overlay";
    inline static const std::u16string HARDLIGHT = u"hardlight";
};

// In the movie format's order, which numbers them from 1.
enum class BlendMode : uint8_t {
    Normal, Layer, Multiply, Screen, Lighten, Darken, Difference, Add, Subtract, Invert, Alpha, Erase, Overlay, Hardlight
};

const std::u16string& blendModeName(BlendMode mode);
// The mode of a name; false for a name that is none.
bool blendModeNamed(const std::u16string& name, BlendMode& mode);
// A placement's blend byte: 0 and 1 are normal, as is any number the format does not know.
BlendMode blendModeOfByte(uint8_t value);

}  // namespace flash::display
