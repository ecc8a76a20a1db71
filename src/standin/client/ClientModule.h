// The root of the stand-in game client module "2.png": made when the module loads, it starts the
// module's statics afresh for each domain that its classes are newly defined in.
#pragma once
#include "flash/display/Sprite.h"

namespace standin {

class ClientModule : public flash::display::Sprite {
public:
    // The native library that the module's code block names.
    static constexpr const char* LIBRARY = "client-standin";
    static constexpr const char16_t* NAME = u"standin.client.ClientModule";

protected:
    void initialize() override;
};

}  // namespace standin
