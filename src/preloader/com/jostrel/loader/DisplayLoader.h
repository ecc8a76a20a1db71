// Turns the bytes of a picture or movie into a display object for the download queue: loaded from
// bytes, through the host's patcher, into a domain of its own or the lineage's shared one. Holds
// the loader classes' shared statics: the module domain's load context and two switches.
#pragma once
#include <memory>
#include <string>

#include "com/jostrel/loader/data/LoaderInfo.h"
#include "flash/display/Loader.h"
#include "flash/events/EventDispatcher.h"
#include "flash/system/ApplicationDomain.h"
#include "flash/system/LoaderContext.h"
#include "flash/utils/ByteArray.h"

namespace com::jostrel::loader {

class DisplayLoader : public flash::events::EventDispatcher {
public:
    using Bytes = std::shared_ptr<flash::utils::ByteArray>;
    using Info = std::shared_ptr<data::LoaderInfo>;

    // The module domain: every code module loads with this context. The launcher sets it once.
    static std::shared_ptr<flash::system::LoaderContext> Context();
    static void setContext(std::shared_ptr<flash::system::LoaderContext> context);

    // On: the path builders give relative addresses and some files in their text form.
    static bool isDebug();
    static void setIsDebug(bool value);

    // A flag of the launcher's version-table loading (lineage A).
    static bool isOldres();
    static void setIsOldres(bool value);

    // Lineage B: the one context of every display load, with a hidden parent for what it loads.
    static std::shared_ptr<flash::system::LoaderContext> tempContext();
    // The domain that holds the framework: the module domain, or the running code's before the
    // launcher has set it.
    static std::shared_ptr<flash::system::ApplicationDomain> frameworkDomain();
    // What the host's patcher "__lofix" gives for bytes about to be loaded by that movie loader;
    // the bytes themselves without the hook.
    static Bytes lofix(flash::display::Loader& loader, const Bytes& bytes);

    const Info& info() const { return _info; }
    // Starts the load; its one "complete" comes later with the record and the display object or none.
    virtual void loadFromBytes(const Bytes& bytes, const Info& info);
    // The loaded root: a clip with frames (marked with the record's url), a bitmap's pixels, or none.
    flash::Value content() const;
    // Stops listening and drops the runtime loader, the domain and the record; what was handed on
    // stays usable.
    virtual void dispose();

protected:
    void initialize() override;

    virtual void __onContentLoadComplete(flash::events::Event& event);
    void __onLoadError(flash::events::Event& event);
    // Passes the bytes through the host's patcher and loads the result with the context.
    void loadPatched(const Bytes& bytes, const std::shared_ptr<flash::system::LoaderContext>& context);
    // The one "complete" of this load.
    void announce(const flash::Value& object);

    std::shared_ptr<flash::display::Loader> _displayLoader;
    Info _info;

private:
    void stopListening();

    std::shared_ptr<flash::system::ApplicationDomain> _currDomain;
    bool _announced = false;
};

}  // namespace com::jostrel::loader
