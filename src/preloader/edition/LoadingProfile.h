// What the loading screens do differently per edition, as data; every field defaults to the base edition.
#pragma once
#include <string>

#include "edition/EditionId.h"

namespace edition {

struct LoadingProfile {
    // The profile of one edition; the differences are set in LoadingProfile.cpp.
    static LoadingProfile of(EditionId id);
};

}  // namespace edition
