// The document class of the stand-in module that the editions load: it loads a small picture-less
// movie of its own through the loader operation its code names, "loadBytes" as written, which the
// host's patch makes "loadByteZ".
#pragma once
#include <memory>

#include "flash/display/Loader.h"
#include "flash/display/Sprite.h"

namespace standin {

class ModuleMovie : public flash::display::Sprite {
protected:
    void initialize() override;

private:
    void onFirstFrame(flash::events::Event& event);
    void onInnerInit(flash::events::Event& event);

    std::shared_ptr<flash::display::Loader> inner_;
    size_t call_ = 0;
};

}  // namespace standin
