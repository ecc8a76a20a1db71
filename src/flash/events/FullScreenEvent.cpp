/*
 * Registers FullScreenEvent with the runtime during static initialization.
 */
#include "flash/events/FullScreenEvent.h"

#include "flash/core/Registration.h"

namespace flash::events {
namespace {
// The three false defaults stand for bubbles, cancelable and fullScreen, in the C++ constructor's
// order.
const auto registration = Registration<FullScreenEvent>(u"flash.events.FullScreenEvent", u"flash.events.Event")
                              .constructor<std::u16string, bool, bool, bool>(false, false, false)
                              .staticField(u"FULL_SCREEN", &FullScreenEvent::FULL_SCREEN)
                              .getter(u"fullScreen", &FullScreenEvent::fullScreen);
}  // namespace
}  // namespace flash::events
