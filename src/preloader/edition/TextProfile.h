// What the text resources (language table, word filter, names library) do differently per edition, as data; every field defaults to the base edition.
#pragma once
#include <string>

#include "edition/EditionId.h"

namespace edition {

struct TextProfile {
    // The profile of one edition; the differences are set in TextProfile.cpp.
    static TextProfile of(EditionId id);
};

}  // namespace edition
