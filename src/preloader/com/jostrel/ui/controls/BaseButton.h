// The framework's button: one background from a style, four visual states (1 normal, 2 over,
// 3 pressed, 4 disabled), press displacement, hold repeat, swallowed clicks, an outline hit area
// and a lock image.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "com/jostrel/ui/core/Component.h"
#include "edition/PreloaderRun.h"
#include "flash/core/Array.h"
#include "flash/core/Function.h"

namespace flash::display {
// The header names Bitmap only inside a shared_ptr return type, so this declaration is enough
// here. Code that calls into the bitmap needs its full header.
class Bitmap;
}
namespace flash::events {
class MouseEvent;
class TimerEvent;
}  // namespace flash::events
namespace flash::utils {
// A shared_ptr member can hold an incomplete type, which lets the two hold timers be declared
// without pulling the timer header into every user of the button.
class Timer;
}

namespace com::jostrel::ui::controls {

class BaseButton : public core::Component {
public:
    inline static const std::u16string P_backStyle = u"backStyle";
    inline static const std::u16string P_backgoundRotation = u"backgoundRotation";
    inline static const std::u16string P_pressEnable = u"pressEnable";
    inline static const std::u16string P_transparentEnable = u"transparentEnable";
    inline static const std::u16string P_autoSizeAble = u"autoSizeAble";
    inline static const std::u16string P_lockStyle = u"lockStyle";
    // The event of every hold step.
    inline static const std::u16string CHANGE = u"change";
    // The states count from 1, not 0. A zero-based list with one entry per state would hold
    // FRAME_PRESSED, 3, at index 2.
    static constexpr int32_t FRAME_NORMAL = 1;
    static constexpr int32_t FRAME_OVER = 2;
    static constexpr int32_t FRAME_PRESSED = 3;
    static constexpr int32_t FRAME_DISABLED = 4;

    BaseButton();
    ~BaseButton() override;

    const std::u16string& backStyle() const { return _backStyle; }
    void setBackStyle(const std::u16string& value);
    // Returns a reference to the member itself, not a new owner. After the background is replaced,
    // the same reference shows the new one, so copy the pointer to hold on to the old display.
    const std::shared_ptr<flash::display::DisplayObject>& backgound() const { return _back; }
    void setBackgound(const std::shared_ptr<flash::display::DisplayObject>& value);
    void setBackgoundRotation(int32_t value);
    const std::u16string& filterString() const { return _filterString; }
    void setFilterString(const std::u16string& value);
    const std::shared_ptr<flash::Array>& frameFilter() const { return _frameFilter; }
    // Keeps the caller's array rather than a copy, so later changes to its elements are visible
    // through the button too. The call itself marks no change and redraws nothing.
    void setFrameFilter(const std::shared_ptr<flash::Array>& value) { _frameFilter = value; }
    bool enable() const { return _enable; }
    // Virtual, so a subclass can react to the switch. Frame calls it on its close button from its
    // property update, not at the moment its own closeButtonEnable is set.
    virtual void setEnable(bool value);
    bool displacement() const { return _displacementEnable; }
    // Only stores the flag. Nothing already drawn or moved is touched by this call.
    void setDisplacement(bool value) { _displacementEnable = value; }
    bool pressEnable() const { return _pressEnable; }
    void setPressEnable(bool value);
    bool transparentEnable() const { return _transparentEnable; }
    void setTransparentEnable(bool value);
    bool autoSizeAble() const { return _autoSizeAble; }
    void setAutoSizeAble(bool value);
    bool enableMouseAble() const { return _enableMouseAble; }
    void setEnableMouseAble(bool value) { _enableMouseAble = value; }
    bool supportTipsWhenGray() const { return _supportTipsWhenGray; }
    void setSupportTipsWhenGray(bool value) { _supportTipsWhenGray = value; }
    void setDelayClick(bool value) { _delayClick = value; }
    void setDelayClickTime(int32_t value) { _delayClickTime = value; }
    const std::u16string& lockStyle() const { return _lockStyle; }
    void setLockStyle(const std::u16string& value);
    bool lock() const { return _lock; }
    void setLock(bool value);
    const std::shared_ptr<flash::display::DisplayObject>& lockBit() const { return _lockBit; }
    // The sprite has no initializer and so starts as null. Callers must allow for a button whose
    // hit area has not been made.
    const std::shared_ptr<flash::display::Sprite>& hitAreaShape() const { return _PNGHitArea; }
    int32_t currentFrameIndex() const { return _currentFrameIndex; }

    // A button answers with its drawn size; the setters stay the logical ones.
    double width() const override { return displayWidth(); }
    double height() const override { return displayHeight(); }

    // Takes one of the FRAME_ constants. It is virtual, so a subclass can show the states in its
    // own way.
    virtual void setFrame(int32_t frameIndex);
    // The click listener that the button registers while it is enabled.
    void setClickHandle(const std::shared_ptr<flash::Function>& listener);
    void removeClickHandle(const std::shared_ptr<flash::Function>& listener = nullptr);
    void dispose() override;

    bool autoHideTip = true;

protected:
    void initialize() override;
    void init() override;
    void addChildren() override;
    void addTopChildren() override;
    void onProppertiesUpdate() override;
    // The name arrives as a view that owns no characters. An override that wants to keep it beyond
    // the call has to copy it into a string.
    bool absentInEdition(std::u16string_view name) const override;
    virtual void addEvent();
    virtual void removeEvent();
    virtual void drawHitArea();
    virtual void adaptHitArea();
    virtual std::shared_ptr<flash::display::Bitmap> getBitmap();

    // The five mouse handlers are virtual and take the event by non-const reference, so an
    // override can replace the reaction and can also stop the event.
    virtual void __onMouseClick(flash::events::MouseEvent& event);
    virtual void __onMouseRollover(flash::events::MouseEvent& event);
    virtual void __onMouseRollout(flash::events::MouseEvent& event);
    virtual void __onMousedown(flash::events::MouseEvent& event);
    virtual void __onMouseup(flash::events::MouseEvent& event);

    std::shared_ptr<flash::display::Sprite> _PNGHitArea;
    std::shared_ptr<flash::display::DisplayObject> _back;
    std::u16string _backStyle;
    int32_t _backgoundRotation = 0;
    // Agrees with _enable, which starts as true: a new button begins in the normal state, not in
    // FRAME_DISABLED.
    int32_t _currentFrameIndex = FRAME_NORMAL;
    bool _enable = true;
    std::u16string _filterString;
    std::shared_ptr<flash::Array> _frameFilter;
    bool _pressEnable = false;
    bool _autoSizeAble = true;
    bool _enableMouseAble = false;
    std::u16string _lockStyle;
    std::shared_ptr<flash::display::DisplayObject> _lockBit;
    bool _lock = false;

private:
    void onPressStart(flash::events::TimerEvent& event);
    void onPressStep(flash::events::TimerEvent& event);
    void stopHoldTimers();
    void releaseHoldTimers();
    void displace(int32_t steps);
    void listenToPresses(bool on);

    int32_t _offsetCount = 0;
    bool _displacementEnable = true;
    // Both timers are declared before the RunHold members below. Members are destroyed in reverse
    // order, so the holds go first and the timers are still there while the holds let go. Keep
    // this order when adding fields.
    std::shared_ptr<flash::utils::Timer> _pressStartTimer;
    std::shared_ptr<flash::utils::Timer> _pressStepTimer;
    // The stage's release while pressed and the hold timers while they run: a running timer
    // lives on in the player, so they stop with the button, or with the run.
    edition::RunHold stageRelease_, pressStartRuns_, pressStepRuns_;
    bool _transparentEnable = false;
    std::shared_ptr<flash::Function> _clickHandle;
    bool _supportTipsWhenGray = false;
    int32_t _preClickTime = 0;
    bool _delayClick = false;
    int32_t _delayClickTime = 200;
};

}  // namespace com::jostrel::ui::controls
