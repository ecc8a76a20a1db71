/*
 * Maps SDL key symbols to pairs of key code and character code: letters, digits and function keys
 * by arithmetic on their ranges, the others through a switch. Keys that type nothing carry
 * character 0, and an unlisted key gives the zero pair, which the window's event loop drops.
 */
#include "standin/desktop/SdlKeys.h"

#ifdef VANDREL_HAVE_SDL2
#include <SDL.h>

namespace standin {

RuntimeKey runtimeKey(int32_t sym, bool shift) {
    if (sym >= SDLK_a && sym <= SDLK_z) {
        // The symbol is the lowercase letter whatever shift says, while the key code is the
        // capital. For d, 100 - 97 + 65 gives 68, so the pair is 68 and 100, or 68 and 68 with
        // shift.
        const uint32_t upper = uint32_t(sym - SDLK_a) + 'A';
        return {upper, shift ? upper : upper + 32};
    }
    if (sym >= SDLK_0 && sym <= SDLK_9) return {uint32_t(sym), uint32_t(sym)};
    // F5 gives 112 + 4 = 116.
    if (sym >= SDLK_F1 && sym <= SDLK_F12) return {uint32_t(112 + (sym - SDLK_F1)), 0};
    switch (sym) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return {13, 13};
        case SDLK_ESCAPE: return {27, 27};
        case SDLK_BACKSPACE: return {8, 8};
        case SDLK_TAB: return {9, 9};
        case SDLK_SPACE: return {32, 32};
        case SDLK_DELETE: return {46, 127};
        case SDLK_LEFT: return {37, 0};
        case SDLK_UP: return {38, 0};
        case SDLK_RIGHT: return {39, 0};
        case SDLK_DOWN: return {40, 0};
        case SDLK_HOME: return {36, 0};
        case SDLK_END: return {35, 0};
        case SDLK_PAGEUP: return {33, 0};
        case SDLK_PAGEDOWN: return {34, 0};
        case SDLK_LSHIFT:
        case SDLK_RSHIFT: return {16, 0};
        case SDLK_LCTRL:
        case SDLK_RCTRL: return {17, 0};
        case SDLK_LALT:
        case SDLK_RALT: return {18, 0};
        case SDLK_PERIOD: return {190, uint32_t(shift ? '>' : '.')};
        case SDLK_COMMA: return {188, uint32_t(shift ? '<' : ',')};
        case SDLK_MINUS: return {189, uint32_t(shift ? '_' : '-')};
        case SDLK_EQUALS: return {187, uint32_t(shift ? '+' : '=')};
        case SDLK_SLASH: return {191, uint32_t(shift ? '?' : '/')};
        case SDLK_SEMICOLON: return {186, uint32_t(shift ? ':' : ';')};
        case SDLK_QUOTE: return {222, uint32_t(shift ? '"' : '\'')};
        default: return {};
    }
}

}  // namespace standin
#endif
