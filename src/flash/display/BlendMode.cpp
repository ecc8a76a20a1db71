/*
 * Converts blend modes to names and back through one table indexed by the enum's value, and maps a
 * placement's byte onto the same enum.
 */
#include "flash/display/BlendMode.h"

#include <iterator>

namespace flash::display {
namespace {
// Keep this in the enumerators' order, since the index is the mode's value.
const std::u16string* const kNames[] = {
    &BlendModeName::NORMAL,  &BlendModeName::LAYER,      &BlendModeName::MULTIPLY, &BlendModeName::SCREEN,
    &BlendModeName::LIGHTEN, &BlendModeName::DARKEN,     &BlendModeName::DIFFERENCE, &BlendModeName::ADD,
    &BlendModeName::SUBTRACT, &BlendModeName::INVERT,    &BlendModeName::ALPHA,    &BlendModeName::ERASE,
    &BlendModeName::OVERLAY, &BlendModeName::HARDLIGHT};
}  // namespace

const std::u16string& blendModeName(BlendMode mode) {
    return *kNames[static_cast<size_t>(mode)];
}

bool blendModeNamed(const std::u16string& name, BlendMode& mode) {
    for (size_t i = 0; i < std::size(kNames); ++i)
        if (*kNames[i] == name) {
            mode = static_cast<BlendMode>(i);
            return true;
        }
    return false;
}

BlendMode blendModeOfByte(uint8_t value) {
    // Byte 3 gives index 2, Multiply; 14 is the last known number and 15 gives Normal.
    if (value < 1 || value > std::size(kNames)) return BlendMode::Normal;
    return static_cast<BlendMode>(value - 1);
}

}  // namespace flash::display
