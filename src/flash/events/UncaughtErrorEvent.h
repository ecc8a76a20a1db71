// An error that no code caught ("uncaughtError"); preventDefault keeps the runtime from reporting it.
#pragma once
#include <exception>

#include "flash/events/ErrorEvent.h"
#include "flash/events/EventDispatcher.h"

namespace flash::events {

class UncaughtErrorEvent : public ErrorEvent {
public:
    inline static const std::u16string UNCAUGHT_ERROR = u"uncaughtError";

    explicit UncaughtErrorEvent(std::u16string type = UNCAUGHT_ERROR, bool bubbles = true, bool cancelable = true,
                                std::exception_ptr error = nullptr);
    // The thrown object: the exception as it was thrown.
    const std::exception_ptr& error() const { return error_; }
    // The error's text as the runtime prints it ("TypeError: Error #1009: ...").
    std::u16string errorText() const;
    std::shared_ptr<Event> clone() const override {
        return std::make_shared<UncaughtErrorEvent>(type(), bubbles(), cancelable(), error_);
    }

private:
    std::exception_ptr error_;
};

// The dispatcher of a movie's uncaught errors (LoaderInfo.uncaughtErrorEvents).
class UncaughtErrorEvents : public EventDispatcher {};

}  // namespace flash::events
