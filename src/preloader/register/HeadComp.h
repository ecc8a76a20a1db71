// One class portrait of the one-page creation screen: its backdrop and picture in an inner
// container that grows when the portrait is selected, a hover ring and a selection light.
#pragma once
#include <cstdint>
#include <memory>

#include "com/jostrel/ui/core/Component.h"
#include "flash/core/Function.h"

namespace flash::events {
class MouseEvent;
}

namespace register_ {

class HeadComp : public com::jostrel::ui::core::Component {
public:
    // The unselected portrait's scale, and where the selected one's inner container goes.
    static constexpr double NORMAL_SCALE = 0.65;
    static constexpr double SELECTED_X = -30;
    static constexpr double SELECTED_Y = -45;

    // The role id and the callback that gets the click event, both kept before init builds the art.
    HeadComp(int32_t headId, std::shared_ptr<flash::Function> clickCall);
    ~HeadComp() override;

    void setSelected(bool value);
    bool isSelected() const { return _selected; }
    void dispose() override;

    const std::shared_ptr<flash::display::Sprite>& innerContainer() const { return _container; }
    const std::shared_ptr<flash::display::DisplayObject>& ring() const { return _selectedBg; }
    const std::shared_ptr<flash::display::DisplayObject>& light() const { return _lightBg; }

    int32_t headId;

protected:
    void init() override;
    // Gives the click event to the click callback.
    virtual void clickHandler(const flash::Value& event);

private:
    void overHandler(flash::events::MouseEvent& event);
    void outHandler(flash::events::MouseEvent& event);

    std::shared_ptr<flash::Function> _clickCall;
    // Listens as a function, so that the click arrives as a value that shows its current target.
    std::shared_ptr<flash::Function> _clickListener;
    std::shared_ptr<flash::display::Sprite> _container;
    std::shared_ptr<flash::display::DisplayObject> _headBg;
    std::shared_ptr<flash::display::DisplayObject> _head;
    std::shared_ptr<flash::display::DisplayObject> _selectedBg;
    std::shared_ptr<flash::display::DisplayObject> _lightBg;
    bool _selected = false;
};

}  // namespace register_
