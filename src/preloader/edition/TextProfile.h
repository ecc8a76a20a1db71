// What the text resources (language table, word filter, names library) do differently per edition, as data; every field defaults to the base edition.
#pragma once
#include <string>

#include "edition/EditionId.h"

namespace edition {

struct TextProfile {
    // LanguageMgr
    bool languageHasEditing = true;          // replaceTranslation and replaceTansByKey exist
    bool languageReportsMissingKeys = true;  // with the debug switch on, an empty lookup is recorded

    // FilterWordManager
    bool filterSparesMeranus = true;  // an occurrence three units into "meranus" ends that word's masking
    bool filterHasIgnoreList = true;  // filterWrod's second parameter
    bool filterLogsCostTime = false;  // a debug line with the milliseconds of every filterWrod

    // NamesLibManager
    bool hasNamesLibrary = true;

    // The profile of one edition; the differences are set in TextProfile.cpp.
    static TextProfile of(EditionId id);
};

}  // namespace edition
