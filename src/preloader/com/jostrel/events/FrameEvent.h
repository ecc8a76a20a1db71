// The dialog window's "response" event: which response (close, Escape, Enter, submit, cancel) and a flag.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "flash/events/Event.h"

namespace com::jostrel::events {

class FrameEvent : public flash::events::Event {
public:
    static constexpr int32_t CLOSE_CLICK = 0;
    static constexpr int32_t ESC_CLICK = 1;
    static constexpr int32_t ENTER_CLICK = 2;
    static constexpr int32_t SUBMIT_CLICK = 3;
    static constexpr int32_t CANCEL_CLICK = 4;
    inline static const std::u16string RESPONSE = u"response";

    explicit FrameEvent(int32_t responseCode, bool obj = true) : Event(RESPONSE), responseCode(responseCode), obj(obj) {}

    std::shared_ptr<flash::events::Event> clone() const override { return std::make_shared<FrameEvent>(responseCode, obj); }

    int32_t responseCode = -1;
    bool obj = false;
};

}  // namespace com::jostrel::events
