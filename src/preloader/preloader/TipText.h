// The launcher's own texts on the app's black screen (the missing site, a refused login, a client
// that cannot start): white bold Arial, centred in a field 1000 wide, centred on the stage.
#pragma once
#include <memory>

#include "flash/display/Stage.h"
#include "flash/text/TextField.h"

namespace preloader {

class TipText {
public:
    TipText() = delete;

    static std::shared_ptr<flash::text::TextField> make();
    // By the field's size as it is drawn now.
    static void centre(flash::text::TextField& field, const flash::display::Stage& stage);
};

}  // namespace preloader
