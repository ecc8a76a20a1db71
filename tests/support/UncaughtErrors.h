// Collects the texts of the errors that reach the player's uncaught-error report, as the host
// writes them to its log, and keeps them from the runtime's default handling.
#pragma once
#include <string>
#include <vector>

#include "flash/core/Player.h"

namespace testsupport {

void collectUncaught(flash::Player& player, std::vector<std::string>& into);

}  // namespace testsupport
