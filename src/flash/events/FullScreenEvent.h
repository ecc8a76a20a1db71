// The stage entering or leaving full screen ("fullScreen").
#pragma once
#include "flash/events/Event.h"

namespace flash::events {

class FullScreenEvent : public Event {
public:
    inline static const std::u16string FULL_SCREEN = u"fullScreen";

    // Three bools in a row are easy to misplace: (type, true) gives a bubbling event with
    // fullScreen false, while entering full screen needs (type, false, false, true).
    explicit FullScreenEvent(std::u16string type, bool bubbles = false, bool cancelable = false, bool fullScreen = false)
        : Event(std::move(type), bubbles, cancelable), fullScreen_(fullScreen) {}
    bool fullScreen() const { return fullScreen_; }
    // Passes the flag on, so an event sent again still reports the same state.
    std::shared_ptr<Event> clone() const override {
        return std::make_shared<FullScreenEvent>(type(), bubbles(), cancelable(), fullScreen_);
    }

private:
    bool fullScreen_;
};

}  // namespace flash::events
