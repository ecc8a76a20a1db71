// Lineage B's version table: one XML document in one zlib layer with the version list and the
// check list, loaded once per run after the config's index updates are applied to the local store.
#pragma once
#include <memory>
#include <string>

#include "flash/core/Function.h"
#include "flash/core/Object.h"
#include "flash/core/Value.h"
#include "flash/xml/XML.h"

class MD5Installer final : public flash::Object {
public:
    // Loads the table once; a call while it loads waits with the others, a call after it has
    // been entered is answered at once. Every completion is called once.
    static void setup(const std::shared_ptr<flash::xml::XML>& $config,
                      const std::shared_ptr<flash::Function>& $onComplete = nullptr,
                      const std::shared_ptr<flash::Function>& $onProgress = nullptr);

    // The table's arrival: the config's updates go to the local store, the delivered text's
    // lists into the md5 table (none or no XML: no entries), then every waiting caller is told.
    static void install(const flash::Value& text);

    static bool setupIsStarted();
    static bool setupIsCompleted();
};
