// The event a Timer sends on each tick ("timer") and after its last one ("timerComplete").
#pragma once
#include "flash/events/Event.h"

namespace flash::events {

class TimerEvent : public Event {
public:
    inline static const std::u16string TIMER = u"timer";
    inline static const std::u16string TIMER_COMPLETE = u"timerComplete";

    explicit TimerEvent(std::u16string type, bool bubbles = false, bool cancelable = false)
        : Event(std::move(type), bubbles, cancelable) {}
    std::shared_ptr<Event> clone() const override { return std::make_shared<TimerEvent>(type(), bubbles(), cancelable()); }
    // The runtime's request to render after the event; rendering happens every frame here.
    void updateAfterEvent() {}
};

}  // namespace flash::events
