// Keyboard focus moving between objects ("focusIn", "focusOut", and the change requests).
#pragma once
#include "flash/events/Event.h"

namespace flash::display {
// A declaration is enough because the event only stores and hands on a shared_ptr to it.
class InteractiveObject;
}

namespace flash::events {

class FocusEvent : public Event {
public:
    inline static const std::u16string FOCUS_IN = u"focusIn";
    inline static const std::u16string FOCUS_OUT = u"focusOut";
    inline static const std::u16string KEY_FOCUS_CHANGE = u"keyFocusChange";
    inline static const std::u16string MOUSE_FOCUS_CHANGE = u"mouseFocusChange";

    explicit FocusEvent(std::u16string type, bool bubbles = true, bool cancelable = false,
                        std::shared_ptr<display::InteractiveObject> relatedObject = nullptr, bool shiftKey = false,
                        uint32_t keyCode = 0)
        : Event(std::move(type), bubbles, cancelable), relatedObject_(std::move(relatedObject)), shiftKey_(shiftKey),
          keyCode_(keyCode) {}
    const std::shared_ptr<display::InteractiveObject>& relatedObject() const { return relatedObject_; }
    bool shiftKey() const { return shiftKey_; }
    uint32_t keyCode() const { return keyCode_; }
    // Runs when dispatchEvent gets an event that was sent before. The copy is built from
    // constructor arguments alone, so a new field must be passed here too or clones lose it.
    std::shared_ptr<Event> clone() const override {
        return std::make_shared<FocusEvent>(type(), bubbles(), cancelable(), relatedObject_, shiftKey_, keyCode_);
    }

private:
    // Null unless the sender supplies it. The strong reference keeps the object alive as long as
    // the event, and a clone shares the same object.
    std::shared_ptr<display::InteractiveObject> relatedObject_;
    bool shiftKey_;
    uint32_t keyCode_;
};

}  // namespace flash::events
