#include "edition/LoaderProfile.h"

namespace edition {

LoaderProfile LoaderProfile::of(EditionId id) {
    LoaderProfile p;
    (void)id;
    return p;
}

}  // namespace edition
