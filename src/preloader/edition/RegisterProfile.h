// What character creation does differently per edition, as data; every field defaults to the base edition.
#pragma once
#include <string>

#include "edition/EditionId.h"

namespace edition {

struct RegisterProfile {
    // The profile of one edition; the differences are set in RegisterProfile.cpp.
    static RegisterProfile of(EditionId id);
};

}  // namespace edition
