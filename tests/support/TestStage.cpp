/*
 * Configures the stage that is current at the call, setting scale mode and alignment before the
 * surface is attached.
 */
#include "support/TestStage.h"

namespace testsupport {

std::shared_ptr<flash::display::Stage> stageWithSurface(int width, int height) {
    auto stage = flash::display::Stage::current();
    stage->setScaleMode(u"noScale");
    stage->setAlign(u"TL");
    stage->attachSurface(width, height);
    return stage;
}

}  // namespace testsupport
