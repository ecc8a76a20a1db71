/*
 * Turns pointer input into button states, a small press displacement, filtered clicks and a
 * repeating change event while the button is held. Pointer handlers pass through setFrame, which
 * gives the state to the background and the filters, while most appearance setters only report a
 * change that onProppertiesUpdate applies later. A press listens on the stage for its release, so
 * letting go outside the button still ends it. setEnable switches input and look together, and
 * dispose takes off the listeners before the displays and timers go.
 */
#include "com/jostrel/ui/controls/BaseButton.h"

#include "com/jostrel/toplevel/StageReferance.h"
#include "com/jostrel/ui/ComponentFactory.h"
#include "com/jostrel/ui/ComponentSetting.h"
#include "com/jostrel/ui/ShowTipManager.h"
#include "com/jostrel/ui/core/StateFilters.h"
#include "com/jostrel/ui/core/StyleObjects.h"
#include "com/jostrel/utils/DisplayUtils.h"
#include "com/jostrel/utils/ObjectUtils.h"
#include "com/jostrel/utils/PNGHitAreaFactory.h"
#include "edition/AbsentMember.h"
#include "edition/RunningPreloader.h"
#include "flash/core/Error.h"
#include "flash/core/Registration.h"
#include "flash/display/Bitmap.h"
#include "flash/display/BitmapData.h"
#include "flash/display/Stage.h"
#include "flash/events/MouseEvent.h"
#include "flash/events/TimerEvent.h"
#include "flash/utils/Timer.h"
#include "flash/utils/Timing.h"

namespace com::jostrel::ui::controls {

using flash::Value;
using flash::display::DisplayObject;
using flash::events::MouseEvent;
using flash::events::TimerEvent;
using flash::utils::Timer;
using utils::ObjectUtils;

namespace {

const char16_t* const kClassName = u"com.jostrel.ui.controls.BaseButton";

// The press offset is a client setting, read at each use.
double displacementOffset() {
    return static_cast<double>(*ComponentSetting::DISPLACEMENT_OFFSET);
}

}  // namespace

BaseButton::BaseButton() = default;
BaseButton::~BaseButton() = default;

void BaseButton::initialize() {
    Component::initialize();
    init();
    addEvent();
}

void BaseButton::init() {
    Component::init();
    // With its children out of pointer input, the button itself is the target of pointer events,
    // which __onMouseup relies on when it compares the target with this.
    setMouseChildren(false);
    setButtonMode(true);
}

void BaseButton::addEvent() {
    // Listeners of equal priority run in the order they were added. Being registered ahead of a
    // click handle, this one can stop a click before the handle sees it.
    addEventListener(MouseEvent::CLICK, this, &BaseButton::__onMouseClick);
    addEventListener(MouseEvent::ROLL_OVER, this, &BaseButton::__onMouseRollover);
    addEventListener(MouseEvent::ROLL_OUT, this, &BaseButton::__onMouseRollout);
    addEventListener(MouseEvent::MOUSE_DOWN, this, &BaseButton::__onMousedown);
}

void BaseButton::removeEvent() {
    removeEventListener(MouseEvent::CLICK, this, &BaseButton::__onMouseClick);
    removeEventListener(MouseEvent::ROLL_OVER, this, &BaseButton::__onMouseRollover);
    removeEventListener(MouseEvent::ROLL_OUT, this, &BaseButton::__onMouseRollout);
    removeEventListener(MouseEvent::MOUSE_DOWN, this, &BaseButton::__onMousedown);
    // The release listener sits on the stage and not on the button, so it has to be ended
    // separately or a disposed button would still get the release.
    stageRelease_.reset();
    if (_pressStartTimer) _pressStartTimer->removeEventListener(TimerEvent::TIMER, this, &BaseButton::onPressStart);
    stopHoldTimers();
}

void BaseButton::setBackStyle(const std::u16string& value) {
    if (value == _backStyle) return;
    _backStyle = value;
    setBackgound(core::displayFromStyle(value));
}

void BaseButton::setBackgound(const std::shared_ptr<DisplayObject>& value) {
    if (value == _back) return;
    ObjectUtils::disposeObject(Value(_back));
    _back = value;
    // Reporting the style key even for a background given directly makes the next update apply
    // auto size and redraw the hit area.
    onPropertiesChanged(P_backStyle);
}

void BaseButton::setBackgoundRotation(int32_t value) {
    if (value == _backgoundRotation) return;
    _backgoundRotation = value;
    onPropertiesChanged(P_backgoundRotation);
}

void BaseButton::setFilterString(const std::u16string& value) {
    _filterString = value;
    // No update is requested here: the new filters take effect at the next setFrame call.
    _frameFilter = ComponentFactory::Instance()->creatFrameFilters(value);
}

void BaseButton::setPressEnable(bool value) {
    if (value == _pressEnable) return;
    _pressEnable = value;
    onPropertiesChanged(P_pressEnable);
}

void BaseButton::setTransparentEnable(bool value) {
    if (value == _transparentEnable) return;
    _transparentEnable = value;
    onPropertiesChanged(P_transparentEnable);
}

void BaseButton::setAutoSizeAble(bool value) {
    if (value == _autoSizeAble) return;
    _autoSizeAble = value;
    onPropertiesChanged(P_autoSizeAble);
}

void BaseButton::displace(int32_t steps) {
    const double offset = displacementOffset() * steps;
    setX(x() + offset);
    setY(y() + offset);
    // The count records how many offsets the button stands from its resting place, so setEnable
    // can undo them in one move. With an offset of 2, one step adds 2 to x and y, and a step of -1
    // takes it back.
    _offsetCount += steps;
}

void BaseButton::listenToPresses(bool on) {
    if (on)
        addEventListener(MouseEvent::MOUSE_DOWN, this, &BaseButton::__onMousedown);
    else
        removeEventListener(MouseEvent::MOUSE_DOWN, this, &BaseButton::__onMousedown);
}

void BaseButton::setEnable(bool value) {
    if (value == _enable) return;
    _enable = value;
    const bool grayTips = edition::controls().buttonHasGrayTips;
    if (!grayTips) {
        // The older button only follows the state with its pointer input; its press listener stays.
        setMouseEnabled(value);
    } else if (_supportTipsWhenGray) {
        // The pointer stays on for the tip: the button's own click listener swallows the clicks.
        if (value) {
            removeEventListener(MouseEvent::CLICK, this, &BaseButton::__onMouseClick);
            if (_clickHandle) addEventListener(MouseEvent::CLICK, _clickHandle);
        } else {
            addEventListener(MouseEvent::CLICK, this, &BaseButton::__onMouseClick);
            if (_clickHandle) removeEventListener(MouseEvent::CLICK, _clickHandle);
        }
        listenToPresses(value);
    } else {
        setMouseEnabled(value);
        listenToPresses(value);
    }
    setButtonMode(value);
    setFrame(value ? FRAME_NORMAL : FRAME_DISABLED);
    // This comes after the branches that may have turned the pointer off, so that the setting wins
    // and a disabled button still receives pointer events.
    if (grayTips && _enableMouseAble) setMouseEnabled(true);
    // A button that changes state in the middle of a press goes back to its resting place. With a
    // count of 0 nothing moves.
    displace(-_offsetCount);
}

void BaseButton::setLockStyle(const std::u16string& value) {
    if (value == _lockStyle) return;
    ObjectUtils::disposeObject(Value(std::exchange(_lockBit, nullptr)));
    _lockStyle = value;
    if (!value.empty()) {
        _lockBit = core::displayFromStyle(value);
        // A new lock display starts hidden, and setLock is what shows it.
        if (_lockBit) _lockBit->setVisible(false);
    }
    onPropertiesChanged(P_lockStyle);
}

void BaseButton::setLock(bool value) {
    _lock = value;
    // Without a lock display the value is only recorded and the enabled state is left alone. With
    // one, locking also disables the button and unlocking enables it.
    if (!_lockBit) return;
    _lockBit->setVisible(value);
    setEnable(!value);
}

void BaseButton::setClickHandle(const std::shared_ptr<flash::Function>& listener) {
    // A handle that a second one replaces stops listening: the button manages one handle.
    if (_clickHandle && _clickHandle != listener) removeEventListener(MouseEvent::CLICK, _clickHandle);
    _clickHandle = listener;
    if (_enable && listener) addEventListener(MouseEvent::CLICK, listener);
}

void BaseButton::removeClickHandle(const std::shared_ptr<flash::Function>&) {
    // The argument is ignored: the handle being held is removed, whichever function the caller
    // passes.
    if (_clickHandle) removeEventListener(MouseEvent::CLICK, _clickHandle);
    _clickHandle = nullptr;
}

void BaseButton::addChildren() {
    if (_back) addChild(_back);
}

void BaseButton::addTopChildren() {
    if (_lockBit) addChild(_lockBit);
}

void BaseButton::onProppertiesUpdate() {
    Component::onProppertiesUpdate();
    // The timers exist only after an update has seen this key. The start timer ticks once per
    // press and the step timer repeats until it is stopped.
    if (hasChangedKey(P_pressEnable) && _pressEnable) {
        releaseHoldTimers();
        _pressStartTimer = flash::create<Timer>(*ComponentSetting::BUTTON_PRESS_START_TIME, 1);
        _pressStepTimer = flash::create<Timer>(*ComponentSetting::BUTTON_PRESS_STEP_TIME);
    }
    const bool sized = hasChangedKey(P_width) || hasChangedKey(P_height);
    if (sized && _back) {
        _back->setWidth(_width);
        _back->setHeight(_height);
    }
    // The button takes over the size of a new background only if that background has some extent,
    // so an empty one does not shrink the button to nothing.
    if (hasChangedKey(P_backStyle) && _autoSizeAble && _back && (_back->width() > 0 || _back->height() > 0)) {
        _width = _back->width();
        _height = _back->height();
    }
    if (hasChangedKey(P_backgoundRotation) && _back) {
        _back->setRotation(_backgoundRotation);
        // Its bounds, seen from the button, begin at the button's origin.
        const auto box = _back->matrix().mapRect(_back->localBounds(true));
        _back->setX(_back->x() - box.x);
        _back->setY(_back->y() - box.y);
    }
    // The outline is made from the background, so it is drawn only after size and rotation are
    // final.
    if (sized || hasChangedKey(P_backStyle) || hasChangedKey(P_backgoundRotation) || hasChangedKey(P_transparentEnable))
        drawHitArea();
    // Gives a replaced background the current state. The call is virtual, so a subclass can update
    // its own parts too.
    setFrame(_currentFrameIndex);
}

void BaseButton::setFrame(int32_t frameIndex) {
    _currentFrameIndex = frameIndex;
    utils::DisplayUtils::setFrame(_back, frameIndex);
    // When there are no filters for the state, the ones already set stay in place.
    if (auto filters = core::stateFilters(_frameFilter, frameIndex)) setFilters(*filters);
}

void BaseButton::drawHitArea() {
    // The old outline leaves first, otherwise every redraw would leave another invisible child
    // behind.
    if (_PNGHitArea && _PNGHitArea->parent() == this) removeChild(_PNGHitArea);
    if (!_transparentEnable || !_back) {
        // Without an outline the whole button takes the pointer again.
        if (_PNGHitArea && hitArea() == _PNGHitArea) setHitArea(nullptr);
        return;
    }
    _PNGHitArea = utils::PNGHitAreaFactory::drawHitArea(getBitmap());
    setHitArea(_PNGHitArea);
    // Full transparency keeps the outline unseen while it serves as the hit area. As a child it
    // also moves with the button.
    _PNGHitArea->setAlpha(0);
    adaptHitArea();
    addChild(_PNGHitArea);
}

void BaseButton::adaptHitArea() {
    // Needs both the outline and the background, which drawHitArea has made sure of before the
    // call.
    _PNGHitArea->setX(_back->x());
    _PNGHitArea->setY(_back->y());
}

std::shared_ptr<flash::display::Bitmap> BaseButton::getBitmap() {
    // A background that is already a bitmap is handed over as it is and not copied, so the result
    // must not be changed.
    if (auto bitmap = std::dynamic_pointer_cast<flash::display::Bitmap>(_back)) return bitmap;
    auto* component = dynamic_cast<core::Component*>(_back.get());
    const auto w = static_cast<int32_t>(component ? component->displayWidth() : _back->width());
    const auto h = static_cast<int32_t>(component ? component->displayHeight() : _back->height());
    // Transparent pixels, so that the outline follows what the background draws; a background
    // without a size has no pixels and no outline.
    if (!flash::display::BitmapData::validSize(w, h)) return flash::create<flash::display::Bitmap>();
    auto pixels = flash::create<flash::display::BitmapData>(w, h, true, 0u);
    pixels->draw(_back);
    return flash::create<flash::display::Bitmap>(pixels);
}

void BaseButton::__onMouseClick(MouseEvent& event) {
    if (autoHideTip || !edition::controls().buttonHasGrayTips) ShowTipManager::Instance()->hideTip(sharedAs<BaseButton>());
    if (_delayClick) {
        const int32_t now = flash::utils::getTimer();
        // A stopped click restarts the wait, because the time is stored either way. With a delay
        // of 1000 and clicks at 5000, 5600 and 6500, the second is stopped after 600 and the third
        // after 900, though it comes 1500 after the first.
        if (now - _preClickTime < _delayClickTime) event.stopImmediatePropagation();
        _preClickTime = now;
    }
    // Keeps click listeners added after this one from running while the button is disabled.
    if (!_enable) event.stopImmediatePropagation();
}

void BaseButton::__onMouseRollover(MouseEvent& event) {
    // With the mouse button down the frame is left alone, so a held button keeps its pressed look
    // until the release.
    if (_enable && !event.buttonDown()) setFrame(FRAME_OVER);
}

void BaseButton::__onMouseRollout(MouseEvent& event) {
    if (_enable && !event.buttonDown()) setFrame(FRAME_NORMAL);
    // Leaving the button ends the repeating, and coming back does not resume it; that takes a new
    // press.
    if (_pressEnable) stopHoldTimers();
}

void BaseButton::__onMousedown(MouseEvent& event) {
    if (event.cancelable()) return;
    if (_enable) setFrame(FRAME_PRESSED);
    // The count test keeps a second press without a release between them from moving the button
    // twice.
    if (_displacementEnable && _offsetCount < 1) displace(1);
    stageRelease_.reset();
    stageRelease_ = edition::PreloaderRun::listen(toplevel::StageReferance::stage(), MouseEvent::MOUSE_UP, this,
                                                  &BaseButton::__onMouseup);
    if (!_pressEnable) return;
    // The first change event is sent at once. With a start time of 500 and a step time of 100, the
    // next ones follow at 600 and 700, as the start tick itself sends none.
    flash::events::Event change(CHANGE);
    dispatchEvent(change);
    // The timers may be missing because no update has run since holding was switched on, or
    // because a listener of the event above has disposed of the button.
    if (!_pressStartTimer) return;
    _pressStartTimer->addEventListener(TimerEvent::TIMER, this, &BaseButton::onPressStart);
    _pressStartTimer->start();
    if (!pressStartRuns_) pressStartRuns_ = edition::PreloaderRun::run(_pressStartTimer);
}

void BaseButton::onPressStart(TimerEvent&) {
    _pressStartTimer->removeEventListener(TimerEvent::TIMER, this, &BaseButton::onPressStart);
    // The timer is made for a single tick, so its count has to go back to zero or the next press
    // could not start it again.
    _pressStartTimer->reset();
    _pressStartTimer->stop();
    _pressStepTimer->addEventListener(TimerEvent::TIMER, this, &BaseButton::onPressStep);
    _pressStepTimer->start();
    if (!pressStepRuns_) pressStepRuns_ = edition::PreloaderRun::run(_pressStepTimer);
}

void BaseButton::onPressStep(TimerEvent&) {
    flash::events::Event change(CHANGE);
    dispatchEvent(change);
}

void BaseButton::stopHoldTimers() {
    pressStartRuns_.release();
    pressStepRuns_.release();
    if (_pressStartTimer) _pressStartTimer->stop();
    if (_pressStepTimer) {
        _pressStepTimer->stop();
        // Only the step listener is removed here. The start listener is taken off by its own tick,
        // by removeEvent or by releaseHoldTimers.
        _pressStepTimer->removeEventListener(TimerEvent::TIMER, this, &BaseButton::onPressStep);
    }
}

void BaseButton::releaseHoldTimers() {
    // The listener and the running state are dropped while the pointers are still valid; after
    // they are null there is nothing left to unsubscribe from.
    if (_pressStartTimer) _pressStartTimer->removeEventListener(TimerEvent::TIMER, this, &BaseButton::onPressStart);
    stopHoldTimers();
    _pressStartTimer = nullptr;
    _pressStepTimer = nullptr;
}

void BaseButton::__onMouseup(MouseEvent& event) {
    stageRelease_.reset();
    stopHoldTimers();
    // The stage listener and the timers end even for a disabled button. Its position needs no care
    // here, since setEnable has already put it back.
    if (!_enable) return;
    if (_displacementEnable && _offsetCount > -1) displace(-1);
    // Released over the button it shows the over state, and released elsewhere the normal one,
    // because the pointer is then no longer on it.
    setFrame(event.target() == this ? FRAME_OVER : FRAME_NORMAL);
}

void BaseButton::dispose() {
    // Holds a reference for the whole call, so the button cannot be destroyed while listeners and
    // displays that may refer to it are released.
    auto keep = sharedAs<BaseButton>();
    removeEvent();
    removeClickHandle();
    if (_back) _back->setFilters({});
    ObjectUtils::disposeObject(Value(_back));
    ObjectUtils::disposeObject(Value(_PNGHitArea));
    ObjectUtils::disposeObject(Value(_lockBit));
    _lockBit = nullptr;
    _PNGHitArea = nullptr;
    _back = nullptr;
    _frameFilter = nullptr;
    releaseHoldTimers();
    Component::dispose();
}

bool BaseButton::absentInEdition(std::u16string_view name) const {
    // Names are the script names from the registration below. The base class is asked first, so
    // members missing there are reported missing here too.
    if (Component::absentInEdition(name)) return true;
    const auto& c = edition::controls();
    if (!c.buttonHasLock && (name == u"lockStyle" || name == u"lock")) return true;
    if (!c.buttonHasClickHandle && (name == u"setClickHandle" || name == u"removeClickHandle")) return true;
    return !c.buttonHasGrayTips && (name == u"supportTipsWhenGray" || name == u"enableMouseAble" || name == u"autoHideTip");
}

namespace {

using B = BaseButton;

// Properties registered with setter alone, such as delayClick, can be written by name but have no
// registered getter.
const auto registration =
    flash::Registration<B>(kClassName, u"com.jostrel.ui.core.Component", "preloader")
        .staticField(u"P_backStyle", &B::P_backStyle)
        .staticField(u"P_backgoundRotation", &B::P_backgoundRotation)
        .staticField(u"P_pressEnable", &B::P_pressEnable)
        .staticField(u"P_transparentEnable", &B::P_transparentEnable)
        .staticField(u"P_autoSizeAble", &B::P_autoSizeAble)
        .staticAccessor(u"P_lockStyle",
                        +[] {
                            // The lock key is an accessor, unlike the plain static fields beside
                            // it, so that the edition is checked at each read.
                            edition::requireMember(edition::controls().buttonHasLock, kClassName, u"P_lockStyle");
                            return B::P_lockStyle;
                        })
        .accessor(u"backStyle", &B::backStyle, &B::setBackStyle)
        .accessor(u"backgound", &B::backgound, &B::setBackgound)
        .setter(u"backgoundRotation", &B::setBackgoundRotation)
        .accessor(u"filterString", &B::filterString, &B::setFilterString)
        .accessor(u"frameFilter", &B::frameFilter, &B::setFrameFilter)
        .accessor(u"enable", &B::enable, &B::setEnable)
        .accessor(u"displacement", &B::displacement, &B::setDisplacement)
        .accessor(u"pressEnable", &B::pressEnable, &B::setPressEnable)
        .accessor(u"transparentEnable", &B::transparentEnable, &B::setTransparentEnable)
        .accessor(u"autoSizeAble", &B::autoSizeAble, &B::setAutoSizeAble)
        .accessor(u"enableMouseAble", &B::enableMouseAble, &B::setEnableMouseAble)
        .accessor(u"supportTipsWhenGray", &B::supportTipsWhenGray, &B::setSupportTipsWhenGray)
        .setter(u"delayClick", &B::setDelayClick)
        .setter(u"delayClickTime", &B::setDelayClickTime)
        .accessor(u"lockStyle", &B::lockStyle, &B::setLockStyle)
        .accessor(u"lock", &B::lock, &B::setLock)
        .field(u"autoHideTip", &B::autoHideTip)
        .method(u"setFrame", &B::setFrame)
        .method(u"setClickHandle", &B::setClickHandle)
        .method(u"removeClickHandle", &B::removeClickHandle, std::shared_ptr<flash::Function>())
        .method(u"dispose", &B::dispose);

}  // namespace

}  // namespace com::jostrel::ui::controls
