// The runtime's key and character codes of the desktop keyboard's keys.
#pragma once
#include <cstdint>

namespace standin {

struct RuntimeKey {
    uint32_t keyCode = 0;  // 0: a key the runtime does not know
    uint32_t charCode = 0;
};

// `sym` is the window system's key symbol (for printable keys, the unshifted character).
RuntimeKey runtimeKey(int32_t sym, bool shift);

}  // namespace standin
