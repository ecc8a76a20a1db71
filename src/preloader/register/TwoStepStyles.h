// The style set "mainloadingii" of the two-step creation screen: the shared filters and its two
// text formats, the twenty bitmaps of its art, the art clips, steps and role slots, and its buttons,
// field frame and text fields, with the running edition's name label and icon rectangles.
#pragma once
#include <string>

namespace register_ {

class TwoStepStyles {
public:
    TwoStepStyles() = delete;
    static std::u16string document();
};

}  // namespace register_
