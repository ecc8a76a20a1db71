/*
 * Registers FocusEvent by its runtime name during static initialization, with its base class,
 * constructor, event type names and two read-only properties.
 */
#include "flash/events/FocusEvent.h"

#include "flash/core/Registration.h"

namespace flash::events {
namespace {
// Only the type has no default here; true and false repeat the C++ defaults for bubbles and
// cancelable, so change both places together.
const auto registration = Registration<FocusEvent>(u"flash.events.FocusEvent", u"flash.events.Event")
                              .constructor<std::u16string, bool, bool>(true, false)
                              .staticField(u"FOCUS_IN", &FocusEvent::FOCUS_IN)
                              .staticField(u"FOCUS_OUT", &FocusEvent::FOCUS_OUT)
                              .staticField(u"KEY_FOCUS_CHANGE", &FocusEvent::KEY_FOCUS_CHANGE)
                              .staticField(u"MOUSE_FOCUS_CHANGE", &FocusEvent::MOUSE_FOCUS_CHANGE)
                              .getter(u"shiftKey", &FocusEvent::shiftKey)
                              .getter(u"keyCode", &FocusEvent::keyCode);
}  // namespace
}  // namespace flash::events
