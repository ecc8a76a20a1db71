// The document class of the stand-in preloader editions: records the movie parameters it was
// started with, then loads the server's "module.swf" twice, once through the host's patch hook
// as the game's download queue does and once as it came.
#pragma once
#include <memory>

#include "flash/display/Loader.h"
#include "flash/display/Sprite.h"
#include "flash/net/URLLoader.h"

namespace standin {

class EditionMovie : public flash::display::Sprite {
public:
    static constexpr const char* LIBRARY = "edition-standin";

protected:
    void initialize() override;

private:
    void onFirstFrame(flash::events::Event& event);
    void onModule(flash::events::Event& event);
    void onModuleFailed(flash::events::Event& event);
    void loadModule(const std::shared_ptr<flash::utils::ByteArray>& bytes);

    std::shared_ptr<flash::net::URLLoader> download_;
    std::shared_ptr<flash::display::Loader> patched_;
    std::shared_ptr<flash::display::Loader> unpatched_;
};

}  // namespace standin
