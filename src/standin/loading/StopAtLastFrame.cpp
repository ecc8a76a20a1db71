#include "standin/loading/StopAtLastFrame.h"

#include "flash/core/Registration.h"

namespace standin::loading {

void StopAtLastFrame::initialize() {
    MovieClip::initialize();
    // The art is in place by now: its frame count is known.
    if (totalFrames() < 2) return;
    const std::weak_ptr<StopAtLastFrame> self = sharedAs<StopAtLastFrame>();
    addFrameScript(totalFrames() - 1, [self] {
        if (auto clip = self.lock()) clip->stop();
    });
}

namespace {

const auto registration =
    flash::Registration<StopAtLastFrame>(u"standin.loading.StopAtLastFrame", u"flash.display.MovieClip", CREATION_LIBRARY);

}  // namespace
}  // namespace standin::loading
