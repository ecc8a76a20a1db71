/*
 * Registers TimerEvent during static initialisation, with its two event names and one method.
 */
#include "flash/events/TimerEvent.h"

#include "flash/core/Registration.h"

namespace flash::events {
namespace {
// Only bubbles and cancelable have defaults; the type must be given, as both event names are
// possible.
const auto registration = Registration<TimerEvent>(u"flash.events.TimerEvent", u"flash.events.Event")
                              .constructor<std::u16string, bool, bool>(false, false)
                              .staticField(u"TIMER", &TimerEvent::TIMER)
                              .staticField(u"TIMER_COMPLETE", &TimerEvent::TIMER_COMPLETE)
                              .method(u"updateAfterEvent", &TimerEvent::updateAfterEvent);
}
}  // namespace flash::events
