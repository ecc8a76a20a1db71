// What the UI controls and effects do differently per edition, as data; every field defaults to the base edition.
#pragma once
#include <string>

#include "edition/EditionId.h"

namespace edition {

struct ControlsProfile {
    // The profile of one edition; the differences are set in ControlsProfile.cpp.
    static ControlsProfile of(EditionId id);
};

}  // namespace edition
