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

// Lineage B's queue and object loaders: plain addresses with "rnd", the store keeps what has an
// md5, display loads share one domain, and a module is unloaded once its classes are defined.
void queueLineageB(LoaderProfile& p) {
    p.queueLoadHasSceneFlag = false;
    p.queueVersionsAddresses = false;
    p.queueMarksSelfSizedTemplate = false;
    p.queueKeepsByNoStoreRule = false;
    p.displayLoadsShareOneDomain = true;
    p.displayWrapsOlderMovies = false;
    p.moduleDisposeUnloads = true;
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
    // The queue and the object loaders.
    switch (id) {
        case EditionId::PortugueseB:
        case EditionId::EnglishB:
        case EditionId::EnglishB2:
            queueLineageB(p);
            break;
        default:
            break;
    }
    return p;
}

}  // namespace edition
