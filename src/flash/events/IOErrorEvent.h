// A failed transfer or file operation ("ioError").
#pragma once
#include "flash/events/ErrorEvent.h"

namespace flash::events {

class IOErrorEvent : public ErrorEvent {
public:
    inline static const std::u16string IO_ERROR = u"ioError";
    using ErrorEvent::ErrorEvent;
    std::shared_ptr<Event> clone() const override {
        return std::make_shared<IOErrorEvent>(type(), bubbles(), cancelable(), text(), errorID());
    }
};

}  // namespace flash::events
