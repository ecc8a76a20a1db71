// The one-line hint over the game (zoom steps): white on black, centred near the stage's bottom,
// shown for a while after the latest hint.
#pragma once
#include <memory>
#include <string>

#include "flash/display/DisplayObjectContainer.h"
#include "flash/text/TextField.h"

namespace host {

class HintLine {
public:
    static constexpr double SHOW_MS = 2000;
    static constexpr double BOTTOM_OFFSET = 110;  // its top stands this far above the stage's bottom

    // Shows the message in `layer` (the field is made there on first use and put on top).
    void show(flash::display::DisplayObjectContainer& layer, const std::u16string& message);
    // Hides the line on the first frame after its time ran out.
    void onFrame();

    const std::shared_ptr<flash::text::TextField>& field() const { return field_; }

private:
    std::shared_ptr<flash::text::TextField> field_;
    double until_ = 0;
};

}  // namespace host
