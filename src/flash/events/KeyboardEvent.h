// A key press or release ("keyDown", "keyUp") sent to the focused object or the stage.
#pragma once
#include "flash/events/Event.h"

namespace flash::events {

class KeyboardEvent : public Event {
public:
    inline static const std::u16string KEY_DOWN = u"keyDown";
    inline static const std::u16string KEY_UP = u"keyUp";

    // The three numbers share one type, so swapping them still compiles. For example, (KEY_DOWN,
    // true, false, 97, 65) gives charCode 97 and keyCode 65, with keyLocation 0 and no modifiers.
    explicit KeyboardEvent(std::u16string type, bool bubbles = true, bool cancelable = false, uint32_t charCode = 0,
                           uint32_t keyCode = 0, uint32_t keyLocation = 0, bool ctrlKey = false, bool altKey = false,
                           bool shiftKey = false)
        : Event(std::move(type), bubbles, cancelable), charCode_(charCode), keyCode_(keyCode),
          keyLocation_(keyLocation), ctrlKey_(ctrlKey), altKey_(altKey), shiftKey_(shiftKey) {}

    uint32_t charCode() const { return charCode_; }
    uint32_t keyCode() const { return keyCode_; }
    uint32_t keyLocation() const { return keyLocation_; }
    bool ctrlKey() const { return ctrlKey_; }
    bool altKey() const { return altKey_; }
    bool shiftKey() const { return shiftKey_; }
    void updateAfterEvent() {}

    // Repeats the constructor's argument order exactly; a mix-up among the numbers or the
    // modifiers would show only when an event is sent a second time and cloned.
    std::shared_ptr<Event> clone() const override {
        return std::make_shared<KeyboardEvent>(type(), bubbles(), cancelable(), charCode_, keyCode_, keyLocation_,
                                               ctrlKey_, altKey_, shiftKey_);
    }

private:
    uint32_t charCode_, keyCode_, keyLocation_;
    // Set once at construction with no setters, so listeners along the flow all read the same
    // modifiers.
    bool ctrlKey_, altKey_, shiftKey_;
};

}  // namespace flash::events
