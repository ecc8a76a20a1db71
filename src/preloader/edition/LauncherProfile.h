// What the launcher and the login road do differently per edition, as data; every field defaults to the base edition.
#pragma once
#include <string>

#include "edition/EditionId.h"

namespace edition {

struct LauncherProfile {
    // The profile of one edition; the differences are set in LauncherProfile.cpp.
    static LauncherProfile of(EditionId id);
};

}  // namespace edition
