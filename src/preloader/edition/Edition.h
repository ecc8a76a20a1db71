// One preloader edition: its identity, lineage and the profile its classes consult.
#pragma once
#include <string>

#include "edition/FrameworkProfile.h"

namespace edition {

enum class EditionId { PortugueseA, TurkishA, EnglishA, PortugueseB, EnglishB, EnglishB2 };

// Lineage A: md5 version tables, names library, one-page creation; lineage B: version list,
// ZIP configuration pack, two-step creation.
enum class Lineage { A, B };

struct Edition {
    EditionId id = EditionId::PortugueseA;
    std::u16string code;      // the name an edition movie gives for itself
    Lineage lineage = Lineage::A;
    std::u16string language;  // "pt", "tr" or "en"

    FrameworkProfile framework;
};

}  // namespace edition
