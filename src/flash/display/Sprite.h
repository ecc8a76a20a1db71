// A container with its own vector drawing that takes pointer input, can act as a button and be dragged.
#pragma once
#include <memory>
#include <optional>

#include "flash/display/DisplayObjectContainer.h"
#include "flash/display/Graphics.h"

namespace flash::display {

class Sprite : public DisplayObjectContainer {
public:
    ~Sprite() override;

    std::shared_ptr<Graphics> graphics();
    const Graphics* graphicsIfAny() const { return graphics_.get(); }

    bool buttonMode() const { return buttonMode_; }
    void setButtonMode(bool v) { buttonMode_ = v; }
    bool useHandCursor() const { return useHandCursor_; }
    void setUseHandCursor(bool v) { useHandCursor_ = v; }
    // Another sprite whose shapes take the pointer for this one.
    std::shared_ptr<Sprite> hitArea() const { return hitArea_; }
    void setHitArea(const std::shared_ptr<Sprite>& area);
    Sprite* hitAreaOwner() const { return hitAreaOf_; }
    // True for sprites in button mode, as the runtime lets them take focus by tab.
    bool tabEnabled() const override { return InteractiveObject::tabEnabled() || buttonMode_; }

    // Follows the pointer until stopDrag; bounds limit the position in the parent's space.
    void startDrag(bool lockCenter = false, const std::shared_ptr<geom::Rectangle>& bounds = nullptr);
    void stopDrag();

    geom::Rect contentBounds(bool withStrokes) const override;
    bool contentHits(double localX, double localY) const override;

private:
    std::shared_ptr<Graphics> graphics_;
    bool buttonMode_ = false;
    bool useHandCursor_ = true;
    std::shared_ptr<Sprite> hitArea_;
    Sprite* hitAreaOf_ = nullptr;
};

}  // namespace flash::display
