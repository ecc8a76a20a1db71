// What the two creation style sets write alike: numbers and places as attribute text, the shared
// "core." filter sets and the buttons' four frame filters.
#pragma once
#include <string>

namespace register_ {

class StyleDocument {
public:
    StyleDocument() = delete;

    static std::u16string number(double value);
    // ` x='..' y='..'`
    static std::u16string place(double x, double y);
    // The glow outline "core.normal_f" and the five colour matrices of the "core." set.
    static std::u16string coreFilterSets();
    // Normal, pointer over, pressed, disabled.
    static const std::u16string FRAME_FILTERS;
};

}  // namespace register_
