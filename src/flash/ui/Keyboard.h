// Key codes of the keys the system's code reads.
#pragma once
#include <cstdint>

namespace flash::ui {

// The values are compile-time constants, so C++ code can use them in case labels and constant
// expressions.
struct Keyboard {
    static constexpr uint32_t BACKSPACE = 8;
    static constexpr uint32_t TAB = 9;
    static constexpr uint32_t ENTER = 13;
    static constexpr uint32_t SHIFT = 16;
    static constexpr uint32_t CONTROL = 17;
    static constexpr uint32_t ESCAPE = 27;
    static constexpr uint32_t SPACE = 32;
    static constexpr uint32_t PAGE_UP = 33;
    static constexpr uint32_t PAGE_DOWN = 34;
    static constexpr uint32_t END = 35;
    static constexpr uint32_t HOME = 36;
    static constexpr uint32_t LEFT = 37;
    static constexpr uint32_t UP = 38;
    static constexpr uint32_t RIGHT = 39;
    static constexpr uint32_t DOWN = 40;
    static constexpr uint32_t DELETE = 46;
    // Letter codes are those of the ASCII capitals, so A to Z is the unbroken range 65 to 90.
    static constexpr uint32_t A = 65;
    static constexpr uint32_t Z = 90;
    static constexpr uint32_t F1 = 112;
    // The phone's Back and Menu keys.
    static constexpr uint32_t BACK = 0x01000016;
    // Codes this large need the full uint32_t: cut to 16 bits, MENU would become 0x12, which is
    // 18.
    static constexpr uint32_t MENU = 0x01000012;
};

}  // namespace flash::ui
