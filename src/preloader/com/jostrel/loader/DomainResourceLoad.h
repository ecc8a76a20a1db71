// Loads an avatar resource (".bswf") for the download queue: records its header values and loads
// its embedded movie into the one domain shared by all avatars, where the game client creates the
// avatar's classes by name. Requests of one address delivered together share one load.
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "com/jostrel/loader/data/LoaderInfo.h"
#include "flash/display/Loader.h"
#include "flash/events/EventDispatcher.h"
#include "flash/system/LoaderContext.h"
#include "flash/utils/ByteArray.h"

namespace com::jostrel::loader {

class DomainResourceLoad : public flash::events::EventDispatcher {
public:
    using Bytes = std::shared_ptr<flash::utils::ByteArray>;
    using Info = std::shared_ptr<data::LoaderInfo>;

    inline static const std::u16string B_SWF = u".bswf";

    // The avatar's first class, the package followed by "S_0_0", is defined in the avatar domain.
    static bool hasDomainResource(std::u16string_view address);
    // "asset." + the folder that holds the file + "_" + its name without ".bswf" + ".", in lower case.
    static std::u16string getPackageName(std::u16string_view address);
    // Stops every avatar load under way (its requests end without content) and starts a new
    // avatar domain: classes loaded before are no longer found.
    static void clearDomainResource();
    // The shared avatar context, on a child of the framework's domain; made when first read.
    static std::shared_ptr<flash::system::LoaderContext> loaderContext();
    static void setLoaderContext(std::shared_ptr<flash::system::LoaderContext> context);

    // Its one "complete", with the record and no object, may come inside this call.
    void loadFromBytes(const Bytes& bytes, const Info& info);
    void dispose();

    Info info;

protected:
    void __onContentLoadComplete(flash::events::Event& event);
    void __onLoadError(flash::events::Event& event);

private:
    void listen(const std::shared_ptr<flash::display::Loader>& loader);
    void stopListening();
    // Steps shared by the end and the failure of the runtime load.
    void leaveLoad();
    void announce();

    std::shared_ptr<flash::display::Loader> _tempLoad;
    Bytes swfBytes;
    Bytes _data;
    std::u16string _url;
    bool _announced = false;
};

}  // namespace com::jostrel::loader
