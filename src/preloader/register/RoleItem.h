// One role slot of the two-step screen's role step: a mask picture over a select clip and an effect
// clip, fading between its plain and its selected look, and taking the pointer only where the mask
// is drawn, as sampled on a 5-pixel grid.
#pragma once
#include <cstdint>
#include <memory>

#include "com/jostrel/ui/core/Component.h"

namespace flash::display {
class MovieClip;
}
namespace flash::events {
class MouseEvent;
}

namespace register_ {

class RoleItem : public com::jostrel::ui::core::Component {
public:
    // The fades' length and the select clip's delay, in seconds.
    static constexpr double FADE_SECONDS = 0.2;
    // The side of the hit area's squares, in pixels.
    static constexpr int32_t HIT_STEP = 5;

    // The role id 1 to 6, kept before init builds the parts.
    explicit RoleItem(int32_t index);
    ~RoleItem() override;

    // The selection fades, and the deselection fades.
    void show();
    void hide();
    void dispose() override;

    int32_t index;

    // The parts, for tests and screenshots.
    const std::shared_ptr<flash::display::DisplayObject>& mask() const { return _mask; }
    const std::shared_ptr<flash::display::MovieClip>& select() const { return _select; }
    const std::shared_ptr<flash::display::MovieClip>& effect() const { return _effect; }
    std::shared_ptr<flash::display::MovieClip> effectContent() const;
    const std::shared_ptr<flash::display::Sprite>& hitShape() const { return _hitArea; }

protected:
    void init() override;

private:
    void makeHitArea();
    void overHandler(flash::events::MouseEvent& event);
    void outHandler(flash::events::MouseEvent& event);
    void playClips();

    std::shared_ptr<flash::display::DisplayObject> _mask;
    std::shared_ptr<flash::display::MovieClip> _select;
    std::shared_ptr<flash::display::MovieClip> _effect;
    std::shared_ptr<flash::display::Sprite> _hitArea;
};

}  // namespace register_
