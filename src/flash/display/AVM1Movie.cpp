/*
 * Keeps a loaded movie's frames clip as a child and registers the class for script directly under
 * DisplayObject, not as a container.
 */
#include "flash/display/AVM1Movie.h"

#include "flash/core/Registration.h"
#include "flash/display/MovieClip.h"

namespace flash::display {

void AVM1Movie::setFrames(const std::shared_ptr<MovieClip>& frames) {
    // Removing first makes a repeated call replace the clip, and null empties the container.
    removeChildren();
    if (frames) addChild(frames);
}

namespace {
const auto registration =
    Registration<AVM1Movie>(u"flash.display.AVM1Movie", u"flash.display.DisplayObject").noConstructor();
}  // namespace

}  // namespace flash::display
