#include "edition/LauncherProfile.h"

namespace edition {

LauncherProfile LauncherProfile::of(EditionId id) {
    LauncherProfile p;
    (void)id;
    return p;
}

}  // namespace edition
