/*
 * Registers ProgressEvent during static initialisation, with its two event names and its two byte
 * counts.
 */
#include "flash/events/ProgressEvent.h"

#include "flash/core/Registration.h"

namespace flash::events {
namespace {
// The four defaults match the parameters after the type. Both counts are accessors, so a script
// may change them on an existing event.
const auto registration = Registration<ProgressEvent>(u"flash.events.ProgressEvent", u"flash.events.Event")
                              .constructor<std::u16string, bool, bool, double, double>(false, false, 0.0, 0.0)
                              .staticField(u"PROGRESS", &ProgressEvent::PROGRESS)
                              .staticField(u"SOCKET_DATA", &ProgressEvent::SOCKET_DATA)
                              .accessor(u"bytesLoaded", &ProgressEvent::bytesLoaded, &ProgressEvent::setBytesLoaded)
                              .accessor(u"bytesTotal", &ProgressEvent::bytesTotal, &ProgressEvent::setBytesTotal);
}  // namespace
}  // namespace flash::events
