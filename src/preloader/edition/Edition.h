// One preloader edition: its identity, lineage and the profile its classes consult.
#pragma once
#include <string>

#include "edition/ControlsProfile.h"
#include "edition/EditionId.h"
#include "edition/FrameworkProfile.h"
#include "edition/LauncherProfile.h"
#include "edition/LoaderProfile.h"
#include "edition/LoadingProfile.h"
#include "edition/RegisterProfile.h"
#include "edition/TextProfile.h"

namespace edition {

struct Edition {
    EditionId id = EditionId::PortugueseA;
    std::u16string code;      // the name an edition movie gives for itself
    Lineage lineage = Lineage::A;
    std::u16string language;  // "pt", "tr" or "en"

    // One record per subsystem; each is filled in its own file.
    FrameworkProfile framework;
    LoaderProfile loader;
    ControlsProfile controls;
    TextProfile texts;
    LoadingProfile loading;
    LauncherProfile launcher;
    RegisterProfile registration;
};

}  // namespace edition
