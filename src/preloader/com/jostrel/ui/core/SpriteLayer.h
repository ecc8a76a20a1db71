// One display layer of the layer manager: puts views on top, keeps the blocking backgrounds
// beneath the views that asked for them, and re-centres its flagged views on stage resizes.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "edition/PreloaderRun.h"
#include "flash/display/Sprite.h"

namespace flash::events {
class Event;
class MouseEvent;
}  // namespace flash::events

namespace com::jostrel::ui::core {

class SpriteLayer : public flash::display::Sprite {
public:
    static constexpr double BLACK_ALPHA = 0.6;
    static constexpr double NEAR_TRANSPARENT_ALPHA = 0.001;

    explicit SpriteLayer(bool mouseEnable = false);
    ~SpriteLayer() override;

    virtual void addTolayer(const std::shared_ptr<flash::display::DisplayObject>& child, int32_t blockGound,
                            int32_t containerType = 0);
    // Views added while it is on come to the front of the layer when pressed.
    virtual void setAutoClickTotop(bool value);

protected:
    void initialize() override;
    // Re-centres every direct child whose auto-centre flag is set, on the stage size itself.
    virtual void __onResize(flash::events::Event* event = nullptr);
    // Where a view goes; the base puts it on top of the layer.
    virtual void addToContainer(const std::shared_ptr<flash::display::DisplayObject>& child, int32_t container = 0);

private:
    void onResizeEvent(flash::events::Event& event);
    void onChildLeftStage(flash::events::Event& event);
    void onChildPressed(flash::events::MouseEvent& event);
    void onBlackPressed(flash::events::MouseEvent& event);
    void onAlphaPressed(flash::events::MouseEvent& event);
    void onAlphaReleased(flash::events::MouseEvent& event);
    void arrangeBlockGound();
    // Puts the background directly beneath the last view of its list, or destroys it when the list is empty.
    void arrangeOne(std::shared_ptr<flash::display::Sprite>& ground,
                    const std::vector<std::shared_ptr<flash::display::DisplayObject>>& list, double alpha, bool black);
    std::shared_ptr<flash::display::Sprite> makeGround(double alpha, bool black);

    std::vector<std::shared_ptr<flash::display::DisplayObject>> _blackGoundList;
    std::vector<std::shared_ptr<flash::display::DisplayObject>> _alphaGoundList;
    std::shared_ptr<flash::display::Sprite> _blackGound;
    std::shared_ptr<flash::display::Sprite> _alphaGound;
    bool _autoClickTotop = false;
    bool mouseEnable_;
    edition::RunHold resize_;  // the stage's resizes
};

}  // namespace com::jostrel::ui::core
