/*
 * Registers IOErrorEvent with the runtime during static initialization.
 */
#include "flash/events/IOErrorEvent.h"

#include "flash/core/Registration.h"

namespace flash::events {
namespace {
// Names ErrorEvent as its base, matching the C++ inheritance; text defaults to empty and the error
// ID to 0.
const auto registration = Registration<IOErrorEvent>(u"flash.events.IOErrorEvent", u"flash.events.ErrorEvent")
                              .constructor<std::u16string, bool, bool, std::u16string, int32_t>(false, false, u"", 0)
                              .staticField(u"IO_ERROR", &IOErrorEvent::IO_ERROR);
}  // namespace
}  // namespace flash::events
