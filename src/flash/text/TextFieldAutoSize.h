// How a text field sizes itself to its text.
#pragma once
#include <string>

namespace flash::text {

struct TextFieldAutoSize {
    inline static const std::u16string NONE = u"none";
    inline static const std::u16string LEFT = u"left";
    inline static const std::u16string CENTER = u"center";
    inline static const std::u16string RIGHT = u"right";
};

struct TextFieldType {
    inline static const std::u16string DYNAMIC = u"dynamic";
    inline static const std::u16string INPUT = u"input";
};

}  // namespace flash::text
