#include "edition/TextProfile.h"

namespace edition {

// The Turkish and both English editions drop the "meranus" exemption and keep the ignore list; the
// English lineage-B editions keep the full language table, whose operations the older one lacks
// only. The older Portuguese edition has the oldest copies. Lineage B draws no names.
TextProfile TextProfile::of(EditionId id) {
    TextProfile p;
    switch (id) {
        case EditionId::PortugueseA:
            break;
        case EditionId::TurkishA:
        case EditionId::EnglishA:
            p.filterSparesMeranus = false;
            break;
        case EditionId::PortugueseB:
            p.languageHasEditing = false;
            p.languageReportsMissingKeys = false;
            p.filterSparesMeranus = false;
            p.filterHasIgnoreList = false;
            p.filterLogsCostTime = true;
            p.hasNamesLibrary = false;
            break;
        case EditionId::EnglishB:
        case EditionId::EnglishB2:
            p.filterSparesMeranus = false;
            p.hasNamesLibrary = false;
            break;
    }
    return p;
}

}  // namespace edition
