// Routes pointer and keyboard input on the stage: hit tests, over/out and roll events, clicks,
// dragging, focus changes and keys to the focused object.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "flash/display/InteractiveObject.h"
#include "flash/geom/Rectangle.h"

namespace flash::display {

class Sprite;
class Stage;

class StageInput {
public:
    explicit StageInput(Stage& stage) : stage_(stage) {}

    // Positions are stage coordinates.
    void mouseMove(double x, double y);
    void mouseDown(double x, double y);
    void mouseUp(double x, double y);
    void mouseWheel(double x, double y, int32_t delta);
    void keyDown(uint32_t keyCode, uint32_t charCode = 0, bool shift = false, bool ctrl = false, bool alt = false);
    void keyUp(uint32_t keyCode, uint32_t charCode = 0, bool shift = false, bool ctrl = false, bool alt = false);
    // A paste to the focused object.
    void paste(const std::u16string& text);
    bool buttonDown() const { return buttonDown_; }

    // The object that pointer input at that point goes to (the stage when nothing else takes it).
    std::shared_ptr<InteractiveObject> targetAt(double x, double y) const;

    void startDrag(const std::shared_ptr<Sprite>& sprite, bool lockCenter, std::optional<geom::Rect> bounds);
    void stopDrag(const Sprite* sprite);
    void forget(const DisplayObject& object);

private:
    void updateOver(const std::shared_ptr<InteractiveObject>& target, double x, double y);
    void dispatchMouse(InteractiveObject& target, const std::u16string& type, double x, double y, bool bubbles,
                       const std::shared_ptr<InteractiveObject>& related = nullptr, int32_t delta = 0);
    void moveDragged(double x, double y);

    Stage& stage_;
    std::vector<std::weak_ptr<InteractiveObject>> overChain_;  // target first, then its ancestors
    std::weak_ptr<InteractiveObject> downTarget_;
    bool buttonDown_ = false;
    std::weak_ptr<Sprite> dragged_;
    double dragOffsetX_ = 0, dragOffsetY_ = 0;
    std::optional<geom::Rect> dragBounds_;
};

}  // namespace flash::display
