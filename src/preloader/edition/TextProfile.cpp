#include "edition/TextProfile.h"

namespace edition {

TextProfile TextProfile::of(EditionId id) {
    TextProfile p;
    (void)id;
    return p;
}

}  // namespace edition
