#include "edition/LoaderProfile.h"

namespace edition {
namespace {

// Lineage B's loader: md5 texts in a list keyed as they come, no sizes, one-day ttl keys and a
// trace of every fetch; its store has no switch and no index before setup.
void lineageB(LoaderProfile& p) {
    p.settingsHaveIsQuillon = false;
    p.settingsHaveVersionTableVo = false;
    p.settingsHaveConfigXmlPath = true;
    p.md5TableHoldsFileVo = false;
    p.languageFile = u"language.txt";
    p.helpFileExtension = u".xml";
    p.sizeXmlUnderResourceRoot = true;
    p.compareMD5TracesMismatch = true;
    p.requestHasVersionFields = false;
    p.displayLoaderHasIsOldres = false;
    p.fetchHasMd5Key = false;
    p.ttlKeyPrefix = u"ttl1|";
    p.fetchAsksEachKey = true;
    p.fetchChecksSizes = false;
    p.fetchLogHook = u"__dlTrace";
    p.fetchLogsKeyedFetches = true;
    p.storeHasOpenShared = false;
    p.storeIndexBeforeSetup = false;
    p.storeHasCacheInMemFlag = true;
    p.storeTracesChanges = true;
}

}  // namespace

LoaderProfile LoaderProfile::of(EditionId id) {
    LoaderProfile p;
    switch (id) {
        case EditionId::PortugueseA:
            break;
        case EditionId::TurkishA:
            p.storeHasCheckOpenShared = true;
            break;
        case EditionId::EnglishA:
            p.isQuillon = false;
            p.settingsHaveLoginTicket = true;
            break;
        case EditionId::PortugueseB:
            lineageB(p);
            p.settingsHaveWithChoiceAlert = false;
            break;
        case EditionId::EnglishB:
        case EditionId::EnglishB2:
            lineageB(p);
            p.settingsHaveSteam = true;
            break;
    }
    return p;
}

}  // namespace edition
