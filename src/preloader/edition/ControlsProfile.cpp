#include "edition/ControlsProfile.h"

namespace edition {

ControlsProfile ControlsProfile::of(EditionId id) {
    ControlsProfile p;
    (void)id;
    return p;
}

}  // namespace edition
