/*
 * Registers the component event with the runtime as a subclass of flash.events.Event. The
 * changed-keys argument may be left out, and script can read the set but not replace it, since
 * only a getter is given.
 */
#include "com/jostrel/events/ComponentEvent.h"

#include "flash/core/Registration.h"

namespace com::jostrel::events {
namespace {
const auto registration =
    flash::Registration<ComponentEvent>(u"com.jostrel.events.ComponentEvent", u"flash.events.Event", "preloader")
        .constructor<std::u16string, std::shared_ptr<flash::Object>>(nullptr)
        .staticField(u"PROPERTIES_CHANGED", &ComponentEvent::PROPERTIES_CHANGED)
        .staticField(u"GROUP_CONFLICT", &ComponentEvent::GROUP_CONFLICT)
        .staticField(u"FRAME_MOVE_COMPLETE", &ComponentEvent::FRAME_MOVE_COMPLETE)
        .getter(u"changedProperties", &ComponentEvent::changedProperties);
}
}  // namespace com::jostrel::events
