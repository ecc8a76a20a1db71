// The system pointer: shown or hidden, and the cursor it shows.
#pragma once
#include <string>

namespace flash::ui {

class Mouse {
public:
    static void hide() { visible_ = false; }
    static void show() { visible_ = true; }
    static bool isVisible() { return visible_; }
    // "auto", "arrow", "button", "hand" or "ibeam"; anything else is an ArgumentError.
    static const std::u16string& cursor() { return cursor_; }
    static void setCursor(const std::u16string& name);

private:
    inline static bool visible_ = true;
    inline static std::u16string cursor_ = u"auto";
};

struct MouseCursor {
    inline static const std::u16string AUTO = u"auto";
    inline static const std::u16string ARROW = u"arrow";
    inline static const std::u16string BUTTON = u"button";
    inline static const std::u16string HAND = u"hand";
    inline static const std::u16string IBEAM = u"ibeam";
};

}  // namespace flash::ui
