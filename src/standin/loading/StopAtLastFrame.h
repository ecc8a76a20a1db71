// The code of the UI module "mainloadingii": a clip class whose timeline stops on its last frame
// whenever it gets there, the base of the module's clips that play once (the creation screen's
// figure change), as a frame script on the last frame would make them.
#pragma once

#include "flash/display/MovieClip.h"

namespace standin::loading {

// The native library that the module's code names.
inline constexpr const char* CREATION_LIBRARY = "standin-loading";

class StopAtLastFrame : public flash::display::MovieClip {
protected:
    void initialize() override;
};

}  // namespace standin::loading
