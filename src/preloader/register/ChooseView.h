// The role step of the two-step creation screen: its background, six role slots in a row, three
// class icons over their pairs of slots, a prompt and the confirm button; it also picks the role
// selected when the screen opens.
#pragma once
#include <array>
#include <memory>

#include "com/jostrel/ui/core/Component.h"
#include "flash/core/Function.h"

namespace com::jostrel::ui::controls {
class IconButton;
}

namespace register_ {

class RoleItem;

class ChooseView : public com::jostrel::ui::core::Component {
public:
    // The role-click handler gets every slot's click, the confirm handler the confirm button's;
    // both are kept before init builds the parts.
    ChooseView(std::shared_ptr<flash::Function> roleClickHandler, std::shared_ptr<flash::Function> roleConfirmHandler);
    ~ChooseView() override;

    // Clicks slot 2, 4 or 6 at random, as the player would.
    void initDefault();
    void dispose() override;

    // The parts, for tests and screenshots; none where the art lacked one.
    const std::array<std::shared_ptr<RoleItem>, 6>& roleList() const { return _roleList; }
    const std::shared_ptr<com::jostrel::ui::controls::IconButton>& confirmBtn() const { return _confirmBtn; }
    const std::shared_ptr<flash::display::DisplayObject>& back() const { return _back; }
    const std::shared_ptr<flash::display::DisplayObject>& jobIcon(int classIndex) const { return _jobIcons.at(classIndex); }

protected:
    void init() override;

private:
    void listen(bool on);

    std::shared_ptr<flash::Function> _roleClickHandler;
    std::shared_ptr<flash::Function> _roleConfirmHandler;
    std::shared_ptr<flash::display::DisplayObject> _back;
    std::array<std::shared_ptr<RoleItem>, 6> _roleList;
    std::array<std::shared_ptr<flash::display::DisplayObject>, 3> _jobIcons;
    std::shared_ptr<flash::display::DisplayObject> _alertBack;
    std::shared_ptr<flash::display::DisplayObject> _alertTxt;
    std::shared_ptr<com::jostrel::ui::controls::IconButton> _confirmBtn;
    // The slot-list positions of the default roles 2, 4 and 6.
    static constexpr std::array<size_t, 3> _defaultSelect = {1, 3, 5};
    bool _listening = false;
};

}  // namespace register_
