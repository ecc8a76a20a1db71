// The big loading screen; for now the two switches the launcher sets when the config arrives.
#pragma once
#include "edition/ResetRegistry.h"
#include "flash/display/Sprite.h"

namespace loading {

class MaxLoading : public flash::display::Sprite {
public:
    // The pointer game of the screen, where the edition's screen has one.
    inline static edition::PreloaderStatic<bool> loadingSusliks{false};
    // Whether the net tips are shown.
    inline static edition::PreloaderStatic<bool> showNetTips{false};
};

}  // namespace loading
