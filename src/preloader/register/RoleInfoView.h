// The large figure of the selected role beside the role step: a change clip whose two containers
// hold the figure shown before and the one chosen now, replayed from its first frame at each change.
#pragma once
#include <cstdint>
#include <memory>

#include "com/jostrel/ui/core/Component.h"

namespace flash::display {
class MovieClip;
}

namespace register_ {

class RoleInfoView : public com::jostrel::ui::core::Component {
public:
    RoleInfoView();
    ~RoleInfoView() override;

    // Shows the figure of role id `value`; the id already shown changes nothing.
    void show(int32_t value);
    void dispose() override;

    int32_t shownRole() const { return _preIndex; }
    const std::shared_ptr<flash::display::MovieClip>& changeMc() const { return _changeMc; }
    const std::shared_ptr<flash::display::DisplayObject>& oldFigure() const { return _icon1; }
    const std::shared_ptr<flash::display::DisplayObject>& newFigure() const { return _icon2; }

protected:
    void init() override;

private:
    int32_t _preIndex = 0;
    std::shared_ptr<flash::display::MovieClip> _changeMc;
    std::shared_ptr<flash::display::DisplayObject> _icon1;
    std::shared_ptr<flash::display::DisplayObject> _icon2;
};

}  // namespace register_
