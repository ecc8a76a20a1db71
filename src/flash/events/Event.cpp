/*
 * Gives events their object-valued targets, their copy and their text form, and registers the
 * class by name. The event stores its targets as plain pointers, so the two target getters turn
 * them into owning references through the object's own weak reference. They give null when no
 * target is set or when no shared_ptr owns it.
 */
#include "flash/events/Event.h"

#include "flash/core/Registration.h"
#include "flash/events/EventDispatcher.h"

namespace flash::events {

std::shared_ptr<Object> Event::targetObject() const {
    return target_ ? target_->weak_from_this().lock() : nullptr;
}

std::shared_ptr<Object> Event::currentTargetObject() const {
    return currentTarget_ ? currentTarget_->weak_from_this().lock() : nullptr;
}

// Takes over type and flags only, so the copy starts with no target, phase or stops and counts as
// not yet dispatched.
std::shared_ptr<Event> Event::clone() const {
    return std::make_shared<Event>(type_, bubbles_, cancelable_);
}

// The phase is written as one character counted up from '0', which works because its values run
// from 0 to 3.
std::u16string Event::toString() const {
    return u"[Event type=\"" + type_ + u"\" bubbles=" + (bubbles_ ? u"true" : u"false") +
           u" cancelable=" + (cancelable_ ? u"true" : u"false") + u" eventPhase=" +
           std::u16string(1, static_cast<char16_t>(u'0' + static_cast<int>(phase_))) + u"]";
}

namespace {
const auto registration = Registration<Event>(u"flash.events.Event", u"Object")
                              .constructor<std::u16string, bool, bool>(false, false)
                              .getter(u"type", &Event::type)
                              .getter(u"bubbles", &Event::bubbles)
                              .getter(u"cancelable", &Event::cancelable)
                              .getter(u"eventPhase", &Event::eventPhaseValue)
                              .getter(u"target", &Event::targetObject)
                              .getter(u"currentTarget", &Event::currentTargetObject)
                              .method(u"stopPropagation", &Event::stopPropagation)
                              .method(u"stopImmediatePropagation", &Event::stopImmediatePropagation)
                              .method(u"preventDefault", &Event::preventDefault)
                              .method(u"isDefaultPrevented", &Event::isDefaultPrevented)
                              .method(u"clone", &Event::clone);
}  // namespace

}  // namespace flash::events
