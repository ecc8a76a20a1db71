/*
 * Publishes the input properties of the class under their script names, each as a getter and
 * setter pair, while the state and the accessors stay in the class itself.
 */
#include "flash/display/InteractiveObject.h"

#include "flash/core/Registration.h"

namespace flash::display {
namespace {
// Initializing this constant performs the registration; nothing else here uses it.
const auto registration =
    Registration<InteractiveObject>(u"flash.display.InteractiveObject", u"flash.display.DisplayObject")
        .noConstructor()
        .accessor(u"mouseEnabled", &InteractiveObject::mouseEnabled, &InteractiveObject::setMouseEnabled)
        .accessor(u"doubleClickEnabled", &InteractiveObject::doubleClickEnabled,
                  &InteractiveObject::setDoubleClickEnabled)
        .accessor(u"tabEnabled", &InteractiveObject::tabEnabled, &InteractiveObject::setTabEnabled)
        .accessor(u"tabIndex", &InteractiveObject::tabIndex, &InteractiveObject::setTabIndex)
        .accessor(u"focusRect", &InteractiveObject::focusRect, &InteractiveObject::setFocusRect);
}  // namespace
}  // namespace flash::display
