// An operation the security rules refused ("securityError").
#pragma once
#include "flash/events/ErrorEvent.h"

namespace flash::events {

class SecurityErrorEvent : public ErrorEvent {
public:
    inline static const std::u16string SECURITY_ERROR = u"securityError";
    using ErrorEvent::ErrorEvent;
    std::shared_ptr<Event> clone() const override {
        return std::make_shared<SecurityErrorEvent>(type(), bubbles(), cancelable(), text(), errorID());
    }
};

}  // namespace flash::events
