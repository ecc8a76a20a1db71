/*
 * Checks cursor names against the MouseCursor constants before storing them, and registers the
 * static functions under flash.ui.Mouse during static initialization.
 */
#include "flash/ui/Mouse.h"

#include "flash/core/Registration.h"

namespace flash::ui {
namespace {
class MouseClass : public Object {};
}  // namespace

void Mouse::setCursor(const std::u16string& name) {
    // The comparison is exact, so u"Hand" is refused; a refused name leaves the earlier cursor in
    // place.
    for (const auto* c : {&MouseCursor::AUTO, &MouseCursor::ARROW, &MouseCursor::BUTTON, &MouseCursor::HAND,
                          &MouseCursor::IBEAM})
        if (name == *c) {
            cursor_ = name;
            return;
        }
    throw errors::notAcceptedValue(u"cursor");
}

namespace {
const auto registration = Registration<MouseClass>(u"flash.ui.Mouse", u"Object")
                              .noConstructor()
                              .staticMethod(u"hide", &Mouse::hide)
                              .staticMethod(u"show", &Mouse::show)
                              .staticAccessor(u"cursor", &Mouse::cursor, &Mouse::setCursor);
}  // namespace

}  // namespace flash::ui
