// The content of a loaded movie of the older script format: it shows its frames but offers no
// code of its own to the loading movie.
#pragma once
#include <memory>

#include "flash/display/DisplayObjectContainer.h"

namespace flash::display {

class MovieClip;

class AVM1Movie : public DisplayObjectContainer {
public:
    // The clip that plays the movie's frames, held inside.
    void setFrames(const std::shared_ptr<MovieClip>& frames);
};

}  // namespace flash::display
