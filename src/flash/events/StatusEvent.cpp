/*
 * Registers StatusEvent during static initialisation, with its event name and its two texts.
 */
#include "flash/events/StatusEvent.h"

#include "flash/core/Registration.h"

namespace flash::events {
namespace {
// Code and level are getters only: they are fixed at construction, and default to empty strings.
const auto registration = Registration<StatusEvent>(u"flash.events.StatusEvent", u"flash.events.Event")
                              .constructor<std::u16string, bool, bool, std::u16string, std::u16string>(false, false, u"", u"")
                              .staticField(u"STATUS", &StatusEvent::STATUS)
                              .getter(u"code", &StatusEvent::code)
                              .getter(u"level", &StatusEvent::level);
}  // namespace
}  // namespace flash::events
