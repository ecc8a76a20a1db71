// The document class of the stand-in preloader editions: records the movie parameters it was
// started with, loads the server's "module.swf" twice, once through the host's patch hook as the
// game's download queue does and once as it came, and loads the game client module "2.png" into
// its own domain as the game's code-module loader does, then starts the client's start-up loader.
#pragma once
#include <memory>

#include "flash/display/Loader.h"
#include "flash/display/Sprite.h"
#include "flash/net/URLLoader.h"

namespace standin {

class EditionMovie : public flash::display::Sprite {
public:
    static constexpr const char* LIBRARY = "edition-standin";
    // Next to the edition's other server files.
    static constexpr const char16_t* CLIENT_MODULE = u"2.png";
    // The client's names, looked up in the domain as the launcher does.
    static constexpr const char16_t* STARTUP_LOADER_CLASS = u"kavor.lunch.StartupResourcesLoader";
    static constexpr const char16_t* CORE_UI_READY = u"coreUILoadComplete";
    static constexpr const char16_t* CORE_READY = u"coreSetupLoadComplete";

protected:
    void initialize() override;

private:
    void onFirstFrame(flash::events::Event& event);
    void onModule(flash::events::Event& event);
    void onModuleFailed(flash::events::Event& event);
    void loadModule(const std::shared_ptr<flash::utils::ByteArray>& bytes);
    void onClientModule(flash::events::Event& event);
    void onClientFailed(flash::events::Event& event);
    void onClientInit(flash::events::Event& event);
    void onClientEvent(flash::events::Event& event);
    std::shared_ptr<flash::net::URLLoader> download(const std::u16string& address, void (EditionMovie::*done)(flash::events::Event&),
                                                    void (EditionMovie::*failed)(flash::events::Event&));
    // The bytes as the host's patch hook gives them back, or as they came without the hook.
    std::shared_ptr<flash::utils::ByteArray> throughPatchHook(flash::display::Loader& loader,
                                                              const std::shared_ptr<flash::utils::ByteArray>& bytes);

    std::shared_ptr<flash::net::URLLoader> download_;
    std::shared_ptr<flash::display::Loader> patched_;
    std::shared_ptr<flash::display::Loader> unpatched_;
    std::shared_ptr<flash::net::URLLoader> clientDownload_;
    std::shared_ptr<flash::display::Loader> client_;
};

}  // namespace standin
