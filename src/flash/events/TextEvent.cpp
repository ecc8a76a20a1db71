/*
 * Registers TextEvent during static initialisation, with its two event names and its text.
 */
#include "flash/events/TextEvent.h"

#include "flash/core/Registration.h"

namespace flash::events {
namespace {
// The text is an accessor, so a listener can replace it on the event it receives.
const auto registration = Registration<TextEvent>(u"flash.events.TextEvent", u"flash.events.Event")
                              .constructor<std::u16string, bool, bool, std::u16string>(false, false, u"")
                              .staticField(u"LINK", &TextEvent::LINK)
                              .staticField(u"TEXT_INPUT", &TextEvent::TEXT_INPUT)
                              .accessor(u"text", &TextEvent::text, &TextEvent::setText);
}  // namespace
}  // namespace flash::events
