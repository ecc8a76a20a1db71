/*
 * Publishes the key codes as named constants of flash.ui.Keyboard while static objects are
 * initialized, so no call is needed to set them up. The values come from the Keyboard struct, and
 * a key added there becomes reachable by name only when it is also listed here. A, Z and F1 have
 * no entry and serve C++ code alone.
 */
#include "flash/ui/Keyboard.h"

#include "flash/core/Registration.h"

namespace flash::ui {
namespace {
class KeyboardClass : public Object {};

// The object is there for its initializer, which does the registering; nothing reads it
// afterwards.
const auto registration = Registration<KeyboardClass>(u"flash.ui.Keyboard", u"Object")
                              .noConstructor()
                              .constant(u"BACKSPACE", Value(Keyboard::BACKSPACE))
                              .constant(u"TAB", Value(Keyboard::TAB))
                              .constant(u"ENTER", Value(Keyboard::ENTER))
                              .constant(u"SHIFT", Value(Keyboard::SHIFT))
                              .constant(u"CONTROL", Value(Keyboard::CONTROL))
                              .constant(u"ESCAPE", Value(Keyboard::ESCAPE))
                              .constant(u"SPACE", Value(Keyboard::SPACE))
                              .constant(u"PAGE_UP", Value(Keyboard::PAGE_UP))
                              .constant(u"PAGE_DOWN", Value(Keyboard::PAGE_DOWN))
                              .constant(u"END", Value(Keyboard::END))
                              .constant(u"HOME", Value(Keyboard::HOME))
                              .constant(u"LEFT", Value(Keyboard::LEFT))
                              .constant(u"UP", Value(Keyboard::UP))
                              .constant(u"RIGHT", Value(Keyboard::RIGHT))
                              .constant(u"DOWN", Value(Keyboard::DOWN))
                              .constant(u"DELETE", Value(Keyboard::DELETE))
                              .constant(u"BACK", Value(Keyboard::BACK))
                              .constant(u"MENU", Value(Keyboard::MENU));
}  // namespace
}  // namespace flash::ui
