/*
 * Turns simulated gestures into calls on the stage's input, in the order a device would send them:
 * a pointer move before the press, a key down before its key up. tap and drag are built from press
 * and release, while typed text is translated character by character into key codes and character
 * codes.
 */
#include "flash/ui/InputDriver.h"

#include <algorithm>

#include "flash/display/StageInput.h"
#include "flash/ui/Keyboard.h"

namespace flash::ui {
namespace {

// The key code a character's key sends: letters as their capitals, digits as themselves.
uint32_t keyCodeOf(char16_t c) {
    // u'q' is 16 past u'a', so it gives 16 + 65 = 81, the code of u'Q'.
    if (c >= u'a' && c <= u'z') return c - u'a' + u'A';
    if ((c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u' ') return c;
    if (c == u'\r' || c == u'\n') return Keyboard::ENTER;
    // Other characters, such as u'!', send key code 0; type still passes their character code.
    return 0;
}

}  // namespace

InputDriver::InputDriver(std::shared_ptr<display::Stage> stage)
    : stage_(stage ? std::move(stage) : display::Stage::current()) {}

void InputDriver::moveTo(double x, double y) {
    stage_->input().mouseMove(x, y);
}

void InputDriver::press(double x, double y) {
    stage_->input().mouseMove(x, y);
    stage_->input().mouseDown(x, y);
}

void InputDriver::release(double x, double y) {
    stage_->input().mouseUp(x, y);
}

void InputDriver::tap(double x, double y) {
    press(x, y);
    release(x, y);
}

void InputDriver::drag(double fromX, double fromY, double toX, double toY, int steps) {
    // A count of zero or less becomes one step, which also keeps the division below valid.
    steps = std::max(1, steps);
    press(fromX, fromY);
    for (int i = 1; i <= steps; ++i) {
        // From 0 to 100 in 5 steps the moves go to 20, 40, 60, 80 and 100; t ends at exactly 1, so
        // the pointer is at the end point before the release.
        const double t = static_cast<double>(i) / steps;
        stage_->input().mouseMove(fromX + (toX - fromX) * t, fromY + (toY - fromY) * t);
    }
    release(toX, toY);
}

void InputDriver::wheel(double x, double y, int32_t delta) {
    stage_->input().mouseWheel(x, y, delta);
}

void InputDriver::type(const std::u16string& text) {
    for (char16_t c : text) {
        const bool enter = c == u'\r' || c == u'\n';
        const uint32_t charCode = enter ? 13 : c;
        // Only A to Z report Shift; a character such as u'!' is sent without it.
        const bool shift = c >= u'A' && c <= u'Z';
        stage_->input().keyDown(keyCodeOf(c), charCode, shift);
        stage_->input().keyUp(keyCodeOf(c), charCode, shift);
    }
}

void InputDriver::paste(const std::u16string& text) {
    stage_->input().paste(text);
}

void InputDriver::key(uint32_t keyCode, bool shift, bool ctrl) {
    const uint32_t charCode = keyCode == Keyboard::ENTER ? 13 : keyCode == Keyboard::ESCAPE ? 27 : 0;
    stage_->input().keyDown(keyCode, charCode, shift, ctrl);
    stage_->input().keyUp(keyCode, charCode, shift, ctrl);
}

}  // namespace flash::ui
