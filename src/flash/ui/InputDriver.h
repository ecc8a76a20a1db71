// Drives the stage's input as a person would: taps, drags, typing and keys at stage coordinates
// (what end-to-end tests use).
#pragma once
#include <cstdint>
#include <string>

#include "flash/display/Stage.h"

namespace flash::ui {

class InputDriver {
public:
    // The current player's stage when none is given.
    explicit InputDriver(std::shared_ptr<display::Stage> stage = nullptr);

    void moveTo(double x, double y);
    // Pointer over the point, press, release.
    void tap(double x, double y);
    void press(double x, double y);
    void release(double x, double y);
    // Press at the start, move in steps to the end, release there.
    void drag(double fromX, double fromY, double toX, double toY, int steps = 5);
    void wheel(double x, double y, int32_t delta);
    // Each character as a key press and release to the focused object.
    void type(const std::u16string& text);
    // A paste of the text into the focused object.
    void paste(const std::u16string& text);
    // A key without a character (Enter, Escape, arrows, Back, ...).
    void key(uint32_t keyCode, bool shift = false, bool ctrl = false);

private:
    std::shared_ptr<display::Stage> stage_;
};

}  // namespace flash::ui
