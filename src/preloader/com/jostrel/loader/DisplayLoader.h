// The display-object loader of the download queue; for now its shared statics: the module domain's
// load context and the debug and old-resource switches.
#pragma once
#include <memory>

#include "flash/events/EventDispatcher.h"
#include "flash/system/LoaderContext.h"

namespace com::jostrel::loader {

class DisplayLoader : public flash::events::EventDispatcher {
public:
    // The module domain: every code module loads with this context. The launcher sets it once.
    static std::shared_ptr<flash::system::LoaderContext> Context();
    static void setContext(std::shared_ptr<flash::system::LoaderContext> context);

    // On: the path builders give relative addresses and some files in their text form.
    static bool isDebug();
    static void setIsDebug(bool value);

    // A flag of the launcher's version-table loading (lineage A).
    static bool isOldres();
    static void setIsOldres(bool value);
};

}  // namespace com::jostrel::loader
