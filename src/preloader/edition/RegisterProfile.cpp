#include "edition/RegisterProfile.h"

namespace edition {

RegisterProfile RegisterProfile::of(EditionId id) {
    RegisterProfile p;
    (void)id;
    return p;
}

}  // namespace edition
