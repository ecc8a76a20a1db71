// A status record ("netStatus") whose info object carries "code" and "level".
#pragma once
#include "flash/events/Event.h"

namespace flash::events {

class NetStatusEvent : public Event {
public:
    inline static const std::u16string NET_STATUS = u"netStatus";

    explicit NetStatusEvent(std::u16string type, bool bubbles = false, bool cancelable = false,
                            std::shared_ptr<Object> info = nullptr)
        : Event(std::move(type), bubbles, cancelable), info_(std::move(info)) {}
    const std::shared_ptr<Object>& info() const { return info_; }
    // info.code as text, "" when absent.
    std::u16string code() const;
    std::shared_ptr<Event> clone() const override {
        return std::make_shared<NetStatusEvent>(type(), bubbles(), cancelable(), info_);
    }

private:
    std::shared_ptr<Object> info_;
};

}  // namespace flash::events
