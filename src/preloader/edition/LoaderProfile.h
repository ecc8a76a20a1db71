// What resource loading and the client settings do differently per edition, as data; every field defaults to the base edition.
#pragma once
#include <string>

#include "edition/EditionId.h"

namespace edition {

struct LoaderProfile {
    // The profile of one edition; the differences are set in LoaderProfile.cpp.
    static LoaderProfile of(EditionId id);
};

}  // namespace edition
