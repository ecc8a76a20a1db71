/*
 * Registers the error event class by name with the runtime, with defaults for the constructor
 * arguments after the type and the error id as a read-only property.
 */
#include "flash/events/ErrorEvent.h"

#include "flash/core/Registration.h"

namespace flash::events {
namespace {
const auto registration = Registration<ErrorEvent>(u"flash.events.ErrorEvent", u"flash.events.TextEvent")
                              .constructor<std::u16string, bool, bool, std::u16string, int32_t>(false, false, u"", 0)
                              .staticField(u"ERROR", &ErrorEvent::ERROR)
                              .getter(u"errorID", &ErrorEvent::errorID);
}  // namespace
}  // namespace flash::events
