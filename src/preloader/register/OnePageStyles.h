// The style set "mainloadingii" of the one-page creation screen: its filters and text formats, the
// art's bitmaps, the portraits and art clips, the buttons and text fields, with the running
// edition's places and sizes.
#pragma once
#include <string>

namespace register_ {

class OnePageStyles {
public:
    OnePageStyles() = delete;
    static std::u16string document();
};

}  // namespace register_
