// A status report with a code and a level ("status"), as native extensions send them.
#pragma once
#include "flash/events/Event.h"

namespace flash::events {

class StatusEvent : public Event {
public:
    inline static const std::u16string STATUS = u"status";

    explicit StatusEvent(std::u16string type, bool bubbles = false, bool cancelable = false, std::u16string code = u"",
                         std::u16string level = u"")
        : Event(std::move(type), bubbles, cancelable), code_(std::move(code)), level_(std::move(level)) {}
    const std::u16string& code() const { return code_; }
    const std::u16string& level() const { return level_; }
    std::shared_ptr<Event> clone() const override {
        return std::make_shared<StatusEvent>(type(), bubbles(), cancelable(), code_, level_);
    }

private:
    std::u16string code_;
    std::u16string level_;
};

}  // namespace flash::events
