// The stand-in UI module made ready as a started preloader has it: a domain that holds the
// preloader's classes and the stand-in art (current and the framework's class source), the
// framework set up on the stage, and the module's style document handed to the component factory.
#pragma once
#include <memory>

#include "flash/display/Stage.h"
#include "flash/system/ApplicationDomain.h"

namespace standin::art {

std::shared_ptr<flash::system::ApplicationDomain> installDialogModule(const std::shared_ptr<flash::display::Stage>& stage);

}  // namespace standin::art
