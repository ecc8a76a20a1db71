// The loading screens' world as a started preloader has it, for tests and benchmarks: one domain
// for the preloader's classes, its own art and the modules (the module domain and the framework's
// class source), the framework set up on the stage, and movies loaded into that domain.
#pragma once
#include <memory>
#include <string>

#include "flash/core/Player.h"
#include "flash/display/Stage.h"
#include "flash/system/ApplicationDomain.h"

namespace standin::loading {

std::shared_ptr<flash::system::ApplicationDomain> installLoadingDomain(const std::shared_ptr<flash::display::Stage>& stage);
// Loads the movie's bytes into the domain and runs the loop until it defines the probe class;
// std::runtime_error when it does not within five seconds.
void loadInto(flash::Player& player, const std::shared_ptr<flash::system::ApplicationDomain>& domain,
              const std::string& bytes, const std::u16string& probe);

}  // namespace standin::loading
