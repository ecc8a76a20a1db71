// What resource loading and the client settings do differently per edition, as data; every field defaults to the base edition.
#pragma once
#include <string>

#include "edition/EditionId.h"

namespace edition {

struct LoaderProfile {
    // ComponentSetting: which members the edition's copy has.
    bool settingsHaveIsQuillon = true;
    bool isQuillon = true;                    // the value of isQuillon where it exists
    bool settingsHaveVersionTableVo = true;   // isZhanQu, NamesLibPath, getFileVo, getMD5Url, initWorkedResourcePath,
                                              // roleNum, the two md5 file names, SWITCH_LOWER_CASE, the choice alert
    bool settingsHaveWithChoiceAlert = true;  // WITHCHOICE_ALERT_STYLE
    bool settingsHaveLoginTicket = false;     // LOGIN_TYPE, KEY, TICKET_REQUEST_PATH
    bool settingsHaveSteam = false;           // STEAM
    bool settingsHaveConfigXmlPath = false;   // getUIConfigXMLPath
    // ComponentSetting: the version table and the path rules.
    bool md5TableHoldsFileVo = true;  // a FileVo per address, found through getMD5Url; else the md5 text as keyed
    std::u16string languageFile = u"language.dat";  // outside debug
    std::u16string helpFileExtension = u".dat";     // newbie and guild help files outside debug
    bool sizeXmlUnderResourceRoot = false;          // getUISizeXMLPath outside debug: R + "ui/zh_cn/size.xml"
    bool compareMD5TracesMismatch = false;          // the debug line "文件解码失败" at a differing byte

    // LoaderInfo, LoaderPriority and DisplayLoader.
    bool requestHasVersionFields = true;  // NULL_STR, urlMd5, md5, oneselfSize, canClearWhenSetScene
    bool displayLoaderHasIsOldres = true;

    // BaseLoaderII.
    bool fetchHasMd5Key = true;                 // a known md5 makes the cache key
    std::u16string ttlKeyPrefix = u"ttl|";      // "ttl1|" is kept one day instead of three
    bool fetchAsksEachKey = false;              // the ttl key is asked before the hash key replaces it
    bool fetchChecksSizes = true;               // length prefix and version size, host copies dropped on failure
    std::u16string fetchLogHook = u"__dlLog";   // reported after a network fetch without a key
    bool fetchLogsKeyedFetches = false;         // the log hook also hears fetches that have a key

    // LoaderSavingManager.
    bool storeHasOpenShared = true;       // OPEN_SHARED switches reading and writing of files
    bool storeIndexBeforeSetup = true;    // an empty index before setup; else none until setup
    bool storeHasCacheInMemFlag = false;  // loadCachedFile and cacheFile take an unused Boolean before the md5
    bool storeTracesChanges = false;      // debug lines for removed entries, saved and queued files
    bool storeHasCheckOpenShared = false; // checkOpen_shared and its text operations

    // LoaderManagerII and the object loaders.
    bool queueLoadHasSceneFlag = true;        // load's eleventh parameter canClearWhenSetScene; an empty url is dropped
    bool queueVersionsAddresses = true;       // versioned addresses, verFiles, VER_FLAG, getMd5PathByUrl; else "rnd"
    bool queueMarksSelfSizedTemplate = true;  // the template file's requests carry oneselfSize
    bool queueKeepsByNoStoreRule = true;      // stores all but text kinds, version tables, the pack, maps, titles;
                                              // else exactly what has an md5
    bool displayLoadsShareOneDomain = false;  // one hidden context, tempContext, for every display load
    bool displayWrapsOlderMovies = true;      // an older-format movie comes inside a clip that holds its loader
    bool moduleDisposeUnloads = false;        // a module loader's dispose unloads and stops its movie

    // The profile of one edition; the differences are set in LoaderProfile.cpp.
    static LoaderProfile of(EditionId id);
};

}  // namespace edition
