// The HTTP status code of a finished or failed request ("httpStatus").
#pragma once
#include "flash/events/Event.h"

namespace flash::events {

class HTTPStatusEvent : public Event {
public:
    inline static const std::u16string HTTP_STATUS = u"httpStatus";
    inline static const std::u16string HTTP_RESPONSE_STATUS = u"httpResponseStatus";

    // Leaves responseURL_ empty; a sender that knows the URL calls setResponseURL before
    // dispatching.
    explicit HTTPStatusEvent(std::u16string type, bool bubbles = false, bool cancelable = false, int32_t status = 0)
        : Event(std::move(type), bubbles, cancelable), status_(status) {}
    int32_t status() const { return status_; }
    const std::u16string& responseURL() const { return responseURL_; }
    void setResponseURL(std::u16string url) { responseURL_ = std::move(url); }
    // The constructor carries the status but not the URL, so the URL is copied in a second step;
    // without it, an event sent again would report an empty responseURL.
    std::shared_ptr<Event> clone() const override {
        auto e = std::make_shared<HTTPStatusEvent>(type(), bubbles(), cancelable(), status_);
        e->responseURL_ = responseURL_;
        return e;
    }

private:
    int32_t status_;
    std::u16string responseURL_;
};

}  // namespace flash::events
