// Pointer input: position in the target's and the stage's space, buttons and modifier keys.
#pragma once
#include "flash/events/Event.h"

namespace flash::display {
// A forward declaration is enough, because the class only holds and passes shared_ptr to this type
// and never dereferences it here.
class InteractiveObject;
}

namespace flash::events {

// Keeps two independent positions. The local one comes through the constructor or its setters, the
// stage one only through setStagePosition, and nothing here converts one into the other, so
// whoever moves an event to another target has to update the local pair itself.
class MouseEvent : public Event {
public:
    inline static const std::u16string CLICK = u"click";
    inline static const std::u16string DOUBLE_CLICK = u"doubleClick";
    inline static const std::u16string MOUSE_DOWN = u"mouseDown";
    inline static const std::u16string MOUSE_MOVE = u"mouseMove";
    inline static const std::u16string MOUSE_OUT = u"mouseOut";
    inline static const std::u16string MOUSE_OVER = u"mouseOver";
    inline static const std::u16string MOUSE_UP = u"mouseUp";
    inline static const std::u16string MOUSE_WHEEL = u"mouseWheel";
    inline static const std::u16string ROLL_OUT = u"rollOut";
    inline static const std::u16string ROLL_OVER = u"rollOver";
    inline static const std::u16string RELEASE_OUTSIDE = u"releaseOutside";

    // Bubbles by default, unlike the progress and status events. No stage position is taken here:
    // it stays 0, 0 until setStagePosition is called.
    explicit MouseEvent(std::u16string type, bool bubbles = true, bool cancelable = false, double localX = 0,
                        double localY = 0, std::shared_ptr<display::InteractiveObject> relatedObject = nullptr,
                        bool ctrlKey = false, bool altKey = false, bool shiftKey = false, bool buttonDown = false,
                        int32_t delta = 0)
        : Event(std::move(type), bubbles, cancelable), localX_(localX), localY_(localY),
          relatedObject_(std::move(relatedObject)), ctrlKey_(ctrlKey), altKey_(altKey), shiftKey_(shiftKey),
          buttonDown_(buttonDown), delta_(delta) {}

    double localX() const { return localX_; }
    double localY() const { return localY_; }
    void setLocalX(double v) { localX_ = v; }
    void setLocalY(double v) { localY_ = v; }
    double stageX() const { return stageX_; }
    double stageY() const { return stageY_; }
    // Sets both coordinates together; scripts get no setter for them, as the registration lists
    // stageX and stageY as getters.
    void setStagePosition(double x, double y) { stageX_ = x, stageY_ = y; }
    const std::shared_ptr<display::InteractiveObject>& relatedObject() const { return relatedObject_; }
    bool ctrlKey() const { return ctrlKey_; }
    bool altKey() const { return altKey_; }
    bool shiftKey() const { return shiftKey_; }
    bool buttonDown() const { return buttonDown_; }
    int32_t delta() const { return delta_; }
    void updateAfterEvent() {}

    // Returns a new event of the same class with equal fields; the related object is shared with
    // the original, not duplicated.
    std::shared_ptr<Event> clone() const override {
        auto e = std::make_shared<MouseEvent>(type(), bubbles(), cancelable(), localX_, localY_, relatedObject_,
                                              ctrlKey_, altKey_, shiftKey_, buttonDown_, delta_);
        // The constructor has no stage parameters, so these are copied by hand. Without this, the
        // clone of an event at stage 120, 80 would report 0, 0. A new field that the constructor
        // doesn't take needs a line here too.
        e->stageX_ = stageX_;
        e->stageY_ = stageY_;
        return e;
    }

private:
    // Without an initialiser of their own: the constructor must set them.
    double localX_, localY_;
    double stageX_ = 0, stageY_ = 0;
    std::shared_ptr<display::InteractiveObject> relatedObject_;
    bool ctrlKey_, altKey_, shiftKey_, buttonDown_;
    int32_t delta_;
};

}  // namespace flash::events
