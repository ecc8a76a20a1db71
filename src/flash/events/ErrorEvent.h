// An asynchronous error report ("error"): its text and error id; base of the I/O and security errors.
#pragma once
#include "flash/events/TextEvent.h"

namespace flash::events {

class ErrorEvent : public TextEvent {
public:
    inline static const std::u16string ERROR = u"error";

    explicit ErrorEvent(std::u16string type, bool bubbles = false, bool cancelable = false, std::u16string text = u"",
                        int32_t id = 0)
        : TextEvent(std::move(type), bubbles, cancelable, std::move(text)), errorID_(id) {
        throwsUnheard_ = true;
    }
    int32_t errorID() const { return errorID_; }
    std::shared_ptr<Event> clone() const override {
        return std::make_shared<ErrorEvent>(type(), bubbles(), cancelable(), text(), errorID_);
    }

private:
    int32_t errorID_;
};

}  // namespace flash::events
