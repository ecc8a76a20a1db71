/*
 * Registers KeyboardEvent with the runtime during static initialization: its constructor, the two
 * key event types, read-only key and modifier values, and one method.
 */
#include "flash/events/KeyboardEvent.h"

#include "flash/core/Registration.h"

namespace flash::events {
namespace {
// Nine argument types but eight defaults, since the type must be given. Their order is that of the
// C++ constructor: bubbles, cancelable, three numbers, then Ctrl, Alt and Shift.
const auto registration = Registration<KeyboardEvent>(u"flash.events.KeyboardEvent", u"flash.events.Event")
                              .constructor<std::u16string, bool, bool, uint32_t, uint32_t, uint32_t, bool, bool, bool>(true, false, 0u, 0u, 0u, false, false, false)
                              .staticField(u"KEY_DOWN", &KeyboardEvent::KEY_DOWN)
                              .staticField(u"KEY_UP", &KeyboardEvent::KEY_UP)
                              .getter(u"charCode", &KeyboardEvent::charCode)
                              .getter(u"keyCode", &KeyboardEvent::keyCode)
                              .getter(u"keyLocation", &KeyboardEvent::keyLocation)
                              .getter(u"ctrlKey", &KeyboardEvent::ctrlKey)
                              .getter(u"altKey", &KeyboardEvent::altKey)
                              .getter(u"shiftKey", &KeyboardEvent::shiftKey)
                              .method(u"updateAfterEvent", &KeyboardEvent::updateAfterEvent);
}  // namespace
}  // namespace flash::events
