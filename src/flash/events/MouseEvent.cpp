/*
 * Publishes MouseEvent to the class registry under its qualified name, with Event as the named
 * base. The work happens while the namespace-scope constant is initialised, so no function here
 * has to be called. Values stay in the event object itself: the table holds only names and
 * pointers to the header's members.
 */
#include "flash/events/MouseEvent.h"

#include "flash/core/Registration.h"

namespace flash::events {
namespace {
// Five parameter types face four default values, so the defaults belong to the last four and the
// type string has none. Modifier keys, button state and delta are not among these parameters; an
// event built from these five keeps the header's defaults for them. The local position is
// registered with a setter, the stage position and the key states as getters only.
const auto registration = Registration<MouseEvent>(u"flash.events.MouseEvent", u"flash.events.Event")
                              .constructor<std::u16string, bool, bool, double, double>(true, false, 0.0, 0.0)
                              .staticField(u"CLICK", &MouseEvent::CLICK)
                              .staticField(u"DOUBLE_CLICK", &MouseEvent::DOUBLE_CLICK)
                              .staticField(u"MOUSE_DOWN", &MouseEvent::MOUSE_DOWN)
                              .staticField(u"MOUSE_MOVE", &MouseEvent::MOUSE_MOVE)
                              .staticField(u"MOUSE_OUT", &MouseEvent::MOUSE_OUT)
                              .staticField(u"MOUSE_OVER", &MouseEvent::MOUSE_OVER)
                              .staticField(u"MOUSE_UP", &MouseEvent::MOUSE_UP)
                              .staticField(u"MOUSE_WHEEL", &MouseEvent::MOUSE_WHEEL)
                              .staticField(u"ROLL_OUT", &MouseEvent::ROLL_OUT)
                              .staticField(u"ROLL_OVER", &MouseEvent::ROLL_OVER)
                              .staticField(u"RELEASE_OUTSIDE", &MouseEvent::RELEASE_OUTSIDE)
                              .accessor(u"localX", &MouseEvent::localX, &MouseEvent::setLocalX)
                              .accessor(u"localY", &MouseEvent::localY, &MouseEvent::setLocalY)
                              .getter(u"stageX", &MouseEvent::stageX)
                              .getter(u"stageY", &MouseEvent::stageY)
                              .getter(u"ctrlKey", &MouseEvent::ctrlKey)
                              .getter(u"altKey", &MouseEvent::altKey)
                              .getter(u"shiftKey", &MouseEvent::shiftKey)
                              .getter(u"buttonDown", &MouseEvent::buttonDown)
                              .getter(u"delta", &MouseEvent::delta)
                              .method(u"updateAfterEvent", &MouseEvent::updateAfterEvent);
}  // namespace
}  // namespace flash::events
