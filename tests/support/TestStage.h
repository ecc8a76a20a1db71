// The current player's stage drawn unscaled from the top left onto a surface of the given size.
#pragma once
#include <memory>

#include "flash/display/Stage.h"

namespace testsupport {

std::shared_ptr<flash::display::Stage> stageWithSurface(int width, int height);

}  // namespace testsupport
