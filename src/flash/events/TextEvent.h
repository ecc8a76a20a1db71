// An event that carries a text: typed text ("textInput") and hyperlinks ("link"); base of ErrorEvent.
#pragma once
#include "flash/events/Event.h"

namespace flash::events {

class TextEvent : public Event {
public:
    inline static const std::u16string LINK = u"link";
    inline static const std::u16string TEXT_INPUT = u"textInput";

    explicit TextEvent(std::u16string type, bool bubbles = false, bool cancelable = false, std::u16string text = u"")
        : Event(std::move(type), bubbles, cancelable), text_(std::move(text)) {}
    const std::u16string& text() const { return text_; }
    void setText(std::u16string text) { text_ = std::move(text); }
    std::shared_ptr<Event> clone() const override {
        return std::make_shared<TextEvent>(type(), bubbles(), cancelable(), text_);
    }

private:
    std::u16string text_;
};

}  // namespace flash::events
