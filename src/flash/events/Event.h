// The base event: type, flags, phase, target and the propagation controls.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "flash/core/Object.h"

namespace flash::events {

class EventDispatcher;

// The numbers are visible outside: eventPhaseValue returns them and toString prints them as a
// single digit.
enum class EventPhase : uint32_t { None = 0, Capturing = 1, AtTarget = 2, Bubbling = 3 };

// Carries the state of one dispatch along with the event's own type and flags. Listeners change
// that state only through the stop and cancel methods; the dispatcher, a friend, sets phase and
// targets and reads the flags between listeners and between objects. An event that was already
// sent through listeners is cloned for the next dispatch, so a subclass whose clone drops a field
// loses it there.
class Event : public Object {
public:
    inline static const std::u16string ACTIVATE = u"activate";
    inline static const std::u16string ADDED = u"added";
    inline static const std::u16string ADDED_TO_STAGE = u"addedToStage";
    inline static const std::u16string CANCEL = u"cancel";
    inline static const std::u16string CHANGE = u"change";
    inline static const std::u16string CLOSE = u"close";
    inline static const std::u16string COMPLETE = u"complete";
    inline static const std::u16string DEACTIVATE = u"deactivate";
    inline static const std::u16string ENTER_FRAME = u"enterFrame";
    inline static const std::u16string EXIT_FRAME = u"exitFrame";
    inline static const std::u16string FRAME_CONSTRUCTED = u"frameConstructed";
    inline static const std::u16string FULLSCREEN = u"fullScreen";
    inline static const std::u16string INIT = u"init";
    inline static const std::u16string MOUSE_LEAVE = u"mouseLeave";
    inline static const std::u16string OPEN = u"open";
    inline static const std::u16string REMOVED = u"removed";
    inline static const std::u16string REMOVED_FROM_STAGE = u"removedFromStage";
    inline static const std::u16string RENDER = u"render";
    inline static const std::u16string RESIZE = u"resize";
    inline static const std::u16string SCROLL = u"scroll";
    inline static const std::u16string SELECT = u"select";
    inline static const std::u16string TAB_CHILDREN_CHANGE = u"tabChildrenChange";
    inline static const std::u16string TAB_ENABLED_CHANGE = u"tabEnabledChange";
    inline static const std::u16string TAB_INDEX_CHANGE = u"tabIndexChange";
    inline static const std::u16string UNLOAD = u"unload";

    // One copy of the type at most: events are made on every dispatch.
    explicit Event(const std::u16string& type, bool bubbles = false, bool cancelable = false)
        : type_(type), bubbles_(bubbles), cancelable_(cancelable) {}
    explicit Event(std::u16string&& type, bool bubbles = false, bool cancelable = false)
        : type_(std::move(type)), bubbles_(bubbles), cancelable_(cancelable) {}

    const std::u16string& type() const { return type_; }
    bool bubbles() const { return bubbles_; }
    bool cancelable() const { return cancelable_; }
    EventPhase eventPhase() const { return phase_; }
    uint32_t eventPhaseValue() const { return static_cast<uint32_t>(phase_); }

    // The dispatcher the event was sent to, and the one whose listeners run now. The dispatch
    // keeps both alive while listeners run.
    EventDispatcher* target() const { return target_; }
    EventDispatcher* currentTarget() const { return currentTarget_; }
    std::shared_ptr<Object> targetObject() const;
    std::shared_ptr<Object> currentTargetObject() const;
    // Null when the target is not a T, and also when targetObject finds no owner for it.
    template <class T>
    std::shared_ptr<T> targetAs() const {
        return std::dynamic_pointer_cast<T>(targetObject());
    }
    template <class T>
    std::shared_ptr<T> currentTargetAs() const {
        return std::dynamic_pointer_cast<T>(currentTargetObject());
    }

    // The remaining listeners of the current object still run; the dispatcher checks this flag
    // before it moves on to another object.
    void stopPropagation() { stopped_ = true; }
    // Sets both flags because they are read in different places: one ends the walk over a single
    // object's listeners, the other the walk over the flow.
    void stopImmediatePropagation() { stopped_ = stoppedImmediately_ = true; }
    // On an event that is not cancelable this has no effect, so its dispatch still returns true.
    void preventDefault() {
        if (cancelable_) defaultPrevented_ = true;
    }
    bool isDefaultPrevented() const { return defaultPrevented_; }
    bool isPropagationStopped() const { return stopped_; }
    bool isImmediatePropagationStopped() const { return stoppedImmediately_; }

    // A fresh copy for re-dispatch; every event class overrides it.
    virtual std::shared_ptr<Event> clone() const;
    std::u16string toString() const override;

private:
    friend class EventDispatcher;
    // Leaves dispatched_ and typeNumber_ as they are: the first must outlast the dispatch, and the
    // second depends on the type alone.
    void resetForDispatch() {
        defaultPrevented_ = stopped_ = stoppedImmediately_ = false;
        phase_ = EventPhase::None;
        target_ = currentTarget_ = nullptr;
    }
    // dispatched_ is set before any listener runs, so a listener that sends the same event on to
    // another dispatcher causes a clone and does not disturb the phase and targets of the flow
    // still under way.
    void markDispatched(EventDispatcher* target) {
        resetForDispatch();
        dispatched_ = true;
        target_ = target;
    }

    std::u16string type_;
    bool bubbles_;
    bool cancelable_;
    bool defaultPrevented_ = false;
    bool stopped_ = false;
    bool stoppedImmediately_ = false;
    bool dispatched_ = false;
    EventPhase phase_ = EventPhase::None;
    EventDispatcher* target_ = nullptr;
    // Changes with each step of the flow and goes back to null when the flow ends, while target_
    // keeps its value.
    EventDispatcher* currentTarget_ = nullptr;
    // The dispatcher's number for the type, found on the first dispatch (0: not looked up yet).
    uint32_t typeNumber_ = 0;

protected:
    // Error events that nobody listens for are thrown at dispatch.
    bool throwsUnheard_ = false;
};

}  // namespace flash::events
