// The "≡" button that opens the native menu: at the stage's left edge, at 42 percent of its height,
// scaled with the stage height, and placed again whenever the stage size changes.
#pragma once
#include <functional>
#include <memory>

#include "flash/display/Stage.h"
#include "flash/events/Event.h"
#include "host/ControlButton.h"

namespace host {

class MenuButton : public ControlButton {
public:
    static constexpr double SIZE = 54;  // its side at scale 1
    static constexpr double SIZE_PER_HEIGHT = 0.075;
    static constexpr double TOP = 0.42;  // of the stage height
    static constexpr double LEFT = 4;

    explicit MenuButton(std::shared_ptr<flash::display::Stage> stage)
        : ControlButton(u"≡", SIZE, SIZE, 32), stage_(std::move(stage)) {}

    std::function<void()> onTap;

    // Scale and position for the stage's current size.
    void place();

protected:
    void initialize() override;

private:
    void onStageResize(flash::events::Event& event);
    void onFrame(flash::events::Event& event);
    void onClick(flash::events::Event& event);

    std::weak_ptr<flash::display::Stage> stage_;
    int32_t placedW_ = -1, placedH_ = -1;
};

}  // namespace host
