/*
 * Registers SecurityErrorEvent during static initialisation, naming ErrorEvent as its base.
 */
#include "flash/events/SecurityErrorEvent.h"

#include "flash/core/Registration.h"

namespace flash::events {
namespace {
// The last two defaults are the error text and its number, the order clone passes them in.
const auto registration = Registration<SecurityErrorEvent>(u"flash.events.SecurityErrorEvent", u"flash.events.ErrorEvent")
                              .constructor<std::u16string, bool, bool, std::u16string, int32_t>(false, false, u"", 0)
                              .staticField(u"SECURITY_ERROR", &SecurityErrorEvent::SECURITY_ERROR);
}  // namespace
}  // namespace flash::events
