#include "edition/LoadingProfile.h"

namespace edition {

LoadingProfile LoadingProfile::of(EditionId id) {
    LoadingProfile p;
    (void)id;
    return p;
}

}  // namespace edition
