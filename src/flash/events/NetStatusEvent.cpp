/*
 * Registers NetStatusEvent and its info getter during static initialisation, and implements the
 * shortcut that reads the status code out of the info object.
 */
#include "flash/events/NetStatusEvent.h"

#include "flash/core/Registration.h"

namespace flash::events {
namespace {
// The info default is a null object, so readers of info must expect none.
const auto registration = Registration<NetStatusEvent>(u"flash.events.NetStatusEvent", u"flash.events.Event")
                              .constructor<std::u16string, bool, bool, std::shared_ptr<Object>>(false, false, nullptr)
                              .staticField(u"NET_STATUS", &NetStatusEvent::NET_STATUS)
                              .getter(u"info", &NetStatusEvent::info);
}  // namespace
}  // namespace flash::events

namespace flash::events {
// Both a null info object and a missing "code" property give an empty string; a value that is not
// a string is converted to text.
std::u16string NetStatusEvent::code() const {
    if (!info_) return u"";
    const Value* v = info_->findDynamic(u"code");
    return v ? v->toString() : std::u16string();
}
}  // namespace flash::events
