/*
 * Registers HTTPStatusEvent with the runtime during static initialization, covering two event
 * types that share one class.
 */
#include "flash/events/HTTPStatusEvent.h"

#include "flash/core/Registration.h"

namespace flash::events {
namespace {
// The constructor takes no URL, and responseURL has a getter only, so registered code can read it
// but not set it.
const auto registration = Registration<HTTPStatusEvent>(u"flash.events.HTTPStatusEvent", u"flash.events.Event")
                              .constructor<std::u16string, bool, bool, int32_t>(false, false, 0)
                              .staticField(u"HTTP_STATUS", &HTTPStatusEvent::HTTP_STATUS)
                              .staticField(u"HTTP_RESPONSE_STATUS", &HTTPStatusEvent::HTTP_RESPONSE_STATUS)
                              .getter(u"status", &HTTPStatusEvent::status)
                              .getter(u"responseURL", &HTTPStatusEvent::responseURL);
}  // namespace
}  // namespace flash::events
