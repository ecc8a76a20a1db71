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

    // What a text wider than the stage keeps free on either side.
    static constexpr double MARGIN = 80;

    static std::shared_ptr<flash::text::TextField> make();
    // A text wider than the stage (on a phone's stage) wraps inside it, so that it can be read
    // whole, and one that fits keeps its single line; then centred by its size as drawn.
    static void centre(flash::text::TextField& field, const flash::display::Stage& stage);
};

}  // namespace preloader
