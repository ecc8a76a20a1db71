// A display object that takes pointer and keyboard input and can hold the keyboard focus.
#pragma once
#include "flash/display/DisplayObject.h"

namespace flash::display {

class InteractiveObject : public DisplayObject {
public:
    bool mouseEnabled() const { return mouseEnabled_; }
    void setMouseEnabled(bool v) { mouseEnabled_ = v; }
    bool doubleClickEnabled() const { return doubleClickEnabled_; }
    void setDoubleClickEnabled(bool v) { doubleClickEnabled_ = v; }
    virtual bool tabEnabled() const { return tabEnabled_; }
    void setTabEnabled(bool v) { tabEnabled_ = v; }
    int32_t tabIndex() const { return tabIndex_; }
    void setTabIndex(int32_t v) { tabIndex_ = v; }
    // Whether a focus rectangle shows around this object: true, false, or null for the stage's choice.
    const Value& focusRect() const { return focusRect_; }
    void setFocusRect(const Value& v) { focusRect_ = v; }

    // What the object itself does with input once listeners have had it (text fields edit).
    virtual void keyDownDefault(uint32_t /*keyCode*/, uint32_t /*charCode*/, bool /*shift*/, bool /*ctrl*/) {}
    virtual void mouseDownDefault(double /*localX*/, double /*localY*/) {}
    virtual void focusChanged(bool /*focused*/) {}
    // A paste from the clipboard while the object holds the focus; only text fields take it.
    virtual void pasteDefault(const std::u16string& /*text*/) {}

private:
    bool mouseEnabled_ = true;
    bool doubleClickEnabled_ = false;
    bool tabEnabled_ = false;
    int32_t tabIndex_ = -1;
    Value focusRect_ = Value(null);
};

}  // namespace flash::display
