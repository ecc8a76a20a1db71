/*
 * Runs a dialog window with a background, a content container, a title, a close button and an
 * invisible drag area. Most setters store a value and mark a property key; onProppertiesUpdate()
 * later turns the marked keys into sizes, positions and listeners. Close clicks, Escape and Enter
 * don't close the window: they go out as FrameEvent responses, and a listener decides what
 * follows. The two sound hooks and the count of open frames are shared by all frames, the count
 * rising when a frame reaches the stage and falling in dispose(). A frame therefore has to be
 * disposed to balance its count.
 */
#include "com/jostrel/ui/controls/Frame.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "com/jostrel/events/ComponentEvent.h"
#include "com/jostrel/events/FrameEvent.h"
#include "com/jostrel/geom/InnerRectangle.h"
#include "com/jostrel/geom/OuterRectPos.h"
#include "com/jostrel/toplevel/StageReferance.h"
#include "com/jostrel/ui/controls/BaseButton.h"
#include "com/jostrel/ui/core/StyleObjects.h"
#include "com/jostrel/ui/text/FilterFrameText.h"
#include "com/jostrel/utils/ClassUtils.h"
#include "com/jostrel/utils/DisplayUtils.h"
#include "com/jostrel/utils/ObjectUtils.h"
#include "edition/ResetRegistry.h"
#include "edition/RunningPreloader.h"
#include "flash/core/Error.h"
#include "flash/core/Registration.h"
#include "flash/display/Stage.h"
#include "flash/events/KeyboardEvent.h"
#include "flash/events/MouseEvent.h"
#include "flash/geom/Point.h"
#include "flash/text/TextField.h"

namespace com::jostrel::ui::controls {

using flash::Value;
using flash::display::DisplayObject;
using flash::display::Sprite;
using flash::events::Event;
using flash::events::KeyboardEvent;
using flash::events::MouseEvent;
using toplevel::StageReferance;
using utils::ObjectUtils;

namespace {

edition::PreloaderStatic<std::shared_ptr<flash::Function>> closeSound;
edition::PreloaderStatic<std::shared_ptr<flash::Function>> submitSound;
// Counts rather than flags, because several frames can be open at once: closing one of two leaves
// 1, and hasOpenFrame() still answers true.
edition::PreloaderStatic<int32_t> openCount(0);

// Stops at zero. Without the floor, one surplus close would leave -1, and the next frame to open
// would raise the count only to 0 and go unseen by hasOpenFrame().
void lowerOpenCount() {
    openCount = std::max(0, *openCount - 1);
}

// An unset hook means silence, so callers can pass the shared hooks on without testing them.
void call(const std::shared_ptr<flash::Function>& hook) {
    if (hook) hook->call({});
}

}  // namespace

// NaN marks a coordinate that was never set. It equals nothing, not even itself, so the first
// setContainerX(0) passes the equality test and is recorded, which a default of 0 would have
// swallowed.
Frame::Frame()
    : _containerX(std::numeric_limits<double>::quiet_NaN()), _containerY(std::numeric_limits<double>::quiet_NaN()) {}

Frame::~Frame() = default;

std::shared_ptr<flash::Function> Frame::closeSoundFunc() {
    return *closeSound;
}
void Frame::setCloseSoundFunc(std::shared_ptr<flash::Function> value) {
    closeSound = std::move(value);
}
std::shared_ptr<flash::Function> Frame::submitSoundFunc() {
    return *submitSound;
}
void Frame::setSubmitSoundFunc(std::shared_ptr<flash::Function> value) {
    submitSound = std::move(value);
}

bool Frame::hasOpenFrame() {
    return *openCount > 0;
}

// Despite the look of a boolean property, each assignment moves the count by one step. Starting
// from 0, two assignments of true and one of false leave 1, so the getter still returns true.
// Callers must pair their assignments.
void Frame::setHasOpenFrame(bool value) {
    if (value)
        ++*openCount;
    else
        lowerOpenCount();
}

void Frame::initialize() {
    Component::initialize();
    // These two listeners stay for the whole life of the frame and are removed in dispose(). The
    // key and drag listeners depend on settings and are switched in onProppertiesUpdate().
    addEventListener(Event::ADDED_TO_STAGE, this, &Frame::__onAddToStage);
    addEventListener(MouseEvent::MOUSE_DOWN, this, &Frame::__onMouseClickSetFocus);
}

void Frame::init() {
    // Without the remake control, a container or drag area that already exists is kept, along with
    // whatever was added to it. With it, new sprites take their place.
    const bool remake = edition::controls().frameInitRemakesParts;
    if (!_container || remake) _container = flash::create<Sprite>();
    if (!_moveRect || remake) _moveRect = flash::create<Sprite>();
    // Runs after the parts are made, so the base step finds them in place; addChildren() adds both
    // sprites without a null test.
    Component::init();
}

void Frame::addChildren() {
    // The order of adding is the stacking order. The background lies lowest, the drag area covers
    // content and title so that it gets the press, and the close button comes last so that the
    // drag area can't take its clicks.
    if (_backgound) addChild(_backgound);
    addChild(_container);
    if (_title) addChild(_title);
    addChild(_moveRect);
    if (_closeButton) addChild(_closeButton);
}

void Frame::setBackStyle(const std::u16string& value) {
    if (value == _backStyle) return;
    _backStyle = value;
    setBackgound(core::displayFromStyle(value));
}

void Frame::setBackgound(const std::shared_ptr<DisplayObject>& value) {
    // Guards more than wasted work: the old background is disposed below, so setting the same
    // object again would otherwise destroy the one being kept.
    if (value == _backgound) return;
    ObjectUtils::disposeObject(Value(_backgound));
    _backgound = value;
    // Only interactive objects can take the mouse. A plain bitmap fails the cast and is used as it
    // is.
    if (auto interactive = std::dynamic_pointer_cast<flash::display::InteractiveObject>(value))
        interactive->setMouseEnabled(true);
    onPropertiesChanged(P_backgound);
}

void Frame::setClosestyle(const std::u16string& value) {
    if (value == _closestyle) return;
    _closestyle = value;
    auto made = core::displayFromStyle(value);
    auto button = std::dynamic_pointer_cast<BaseButton>(made);
    // A style that yields nothing is accepted and clears the button. Only an object of another
    // type is an error, reported as a failed coercion to the button class.
    if (made && !button) throw flash::errors::coercionFailed(made->toString(), u"com.jostrel.ui.controls::BaseButton");
    setCloseButton(button);
}

void Frame::setCloseButton(const std::shared_ptr<BaseButton>& value) {
    if (value == _closeButton) return;
    if (_closeButton) {
        // Unhooked before disposal, so the outgoing button can't report a close click to this
        // frame any more. The new button gets its listener in onProppertiesUpdate(), through the
        // key marked below.
        _closeButton->removeEventListener(MouseEvent::CLICK, this, &Frame::__onCloseClick);
        ObjectUtils::disposeObject(Value(_closeButton));
    }
    _closeButton = value;
    onPropertiesChanged(P_closeButton);
}

void Frame::setCloseInnerRectString(const std::u16string& value) {
    if (value == _closeInnerRectString) return;
    _closeInnerRectString = value;
    _closeInnerRect = core::instanceFromList<geom::InnerRectangle>(utils::ClassUtils::INNERRECTANGLE, value);
    onPropertiesChanged(P_closeInnerRect);
}

// Has no equality test, unlike its neighbours, so repeating the same value marks the key again and
// the next update applies it to a close button that was swapped in meanwhile.
void Frame::setCloseButtonEnable(bool value) {
    _closeButtonEnable = value;
    onPropertiesChanged(P_closeButton_Enable);
}

void Frame::setContainerX(double value) {
    if (value == _containerX) return;
    _containerX = value;
    onPropertiesChanged(P_containerX);
}

void Frame::setContainerY(double value) {
    if (value == _containerY) return;
    _containerY = value;
    onPropertiesChanged(P_containerY);
}

void Frame::setTitleStyle(const std::u16string& value) {
    if (value == _titleStyle) return;
    _titleStyle = value;
    auto made = core::displayFromStyle(value);
    auto field = std::dynamic_pointer_cast<flash::text::TextField>(made);
    // As with the close button, null passes and clears the title, while a display of the wrong
    // type throws.
    if (made && !field) throw flash::errors::coercionFailed(made->toString(), u"flash.text::TextField");
    setTitle(field);
}

void Frame::setTitle(const std::shared_ptr<flash::text::TextField>& value) {
    if (value == _title) return;
    _title = value;
    if (_title) addChild(_title);
    onPropertiesChanged(P_title);
}

void Frame::setTitleText(const std::u16string& value) {
    if (value == _titleText) return;
    _titleText = value;
    onPropertiesChanged(P_titleText);
}

void Frame::setTitleOuterRectPosString(const std::u16string& value) {
    if (value == _titleOuterRectPosString) return;
    _titleOuterRectPosString = value;
    _titleOuterRectPos = core::instanceFromList<geom::OuterRectPos>(utils::ClassUtils::OUTTERRECPOS, value);
    onPropertiesChanged(P_titleOuterRectPos);
}

void Frame::setMoveInnerRectString(const std::u16string& value) {
    // The string is the cache key for the rectangle: the same text returns early, and different
    // text builds a new instance. The rectangle is turned into a drawn area only in
    // updateMoveRect().
    if (value == _moveInnerRectString) return;
    _moveInnerRectString = value;
    _moveInnerRect = core::instanceFromList<geom::InnerRectangle>(utils::ClassUtils::INNERRECTANGLE, value);
    onPropertiesChanged(P_moveInnerRect);
}

void Frame::setMoveEnable(bool value) {
    if (value == _moveEnable) return;
    _moveEnable = value;
    onPropertiesChanged(P_moveEnable);
}

void Frame::setEscEnable(bool value) {
    if (value == _escEnable) return;
    _escEnable = value;
    onPropertiesChanged(P_escEnable);
}

void Frame::setEnterEnable(bool value) {
    if (value == _enterEnable) return;
    _enterEnable = value;
    onPropertiesChanged(P_enterEnable);
}

// Has no visible effect while the frame lives. dispose() reads the flag to decide what becomes of
// the content's children.
void Frame::setDisposeChildren(bool value) {
    if (value == _disposeChildren) return;
    _disposeChildren = value;
    onPropertiesChanged(P_disposeChildren);
}

// A disposed frame has no content: its members answer as a released part does.
void Frame::addToContent(const std::shared_ptr<DisplayObject>& display) {
    if (!_container) throw flash::errors::nullReference();
    _container->addChild(display);
}

void Frame::addToContentAt(const std::shared_ptr<DisplayObject>& display, int32_t index) {
    if (!_container) throw flash::errors::nullReference();
    _container->addChildAt(display, index);
}

void Frame::onProppertiesUpdate() {
    Component::onProppertiesUpdate();
    const bool sized = hasChangedKey(P_width) || hasChangedKey(P_height);
    // A new background needs the frame's size as much as a resized frame does, so either change
    // leads here. The sizes come from the logical _width and _height.
    if ((sized || hasChangedKey(P_backgound)) && _backgound) {
        _backgound->setWidth(_width);
        _backgound->setHeight(_height);
        updateClosePos();
    }
    if (sized || hasChangedKey(P_moveInnerRect)) updateMoveRect();
    // A replaced button arrives without a listener, since setCloseButton() only unhooks the old
    // one. This is where close clicks get connected.
    if (hasChangedKey(P_closeButton) && _closeButton)
        _closeButton->addEventListener(MouseEvent::CLICK, this, &Frame::__onCloseClick);
    if (hasChangedKey(P_closeButton) || hasChangedKey(P_closeInnerRect)) updateClosePos();
    if (hasChangedKey(P_containerX) || hasChangedKey(P_containerY)) updateContainerPos();
    if (hasChangedKey(P_titleOuterRectPos) || hasChangedKey(P_titleText) || sized) {
        // The text goes in before the placing, because updateTitlePos() measures the field, and a
        // longer text can change its width.
        if (_title) _title->setProperty(u"text", Value(_titleText));
        updateTitlePos();
    }
    if (hasChangedKey(P_moveEnable)) {
        if (_moveEnable)
            _moveRect->addEventListener(MouseEvent::MOUSE_DOWN, this, &Frame::__onFrameMoveStart);
        else
            _moveRect->removeEventListener(MouseEvent::MOUSE_DOWN, this, &Frame::__onFrameMoveStart);
    }
    if (hasChangedKey(P_closeButton_Enable) && _closeButton) _closeButton->setEnable(_closeButtonEnable);
    // One key listener serves both keys, so it must stay while either flag is set. With Escape off
    // and Enter on it remains, and __onKeyDown() sorts out which key counts.
    if (_escEnable || _enterEnable)
        addEventListener(KeyboardEvent::KEY_DOWN, this, &Frame::__onKeyDown);
    else
        removeEventListener(KeyboardEvent::KEY_DOWN, this, &Frame::__onKeyDown);
}

void Frame::updateClosePos() {
    // The button and its rectangle can be set in either order. Until both are there, this does
    // nothing, and the later setter's key brings the update back here.
    if (!_closeButton || !_closeInnerRect) return;
    // The layout works in whole pixels, and the cast cuts the fraction off: a width of 300.7 is
    // passed as 300.
    utils::DisplayUtils::layoutDisplayWithInnerRect(_closeButton, _closeInnerRect, static_cast<int32_t>(_width),
                                                    static_cast<int32_t>(_height));
}

void Frame::updateContainerPos() {
    // A coordinate never set leaves the container where it is on that axis.
    if (!std::isnan(_containerX)) _container->setX(_containerX);
    if (!std::isnan(_containerY)) _container->setY(_containerY);
}

void Frame::updateMoveRect() {
    // With no rectangle nothing is drawn, so the drag area has no surface to press even when
    // moving is enabled.
    if (!_moveInnerRect) return;
    const auto r = _moveInnerRect->innerRect(static_cast<int32_t>(_width), static_cast<int32_t>(_height));
    auto g = _moveRect->graphics();
    // Drawing adds to what is already there. Without clearing, a frame that shrinks would keep the
    // larger drag area of its earlier size.
    g->clear();
    // Invisible, yet it takes the pointer.
    g->beginFill(0x000000, 0);
    g->drawRect(r.x, r.y, r.width, r.height);
    g->endFill();
}

void Frame::updateTitlePos() {
    if (!_title || !_titleOuterRectPos) return;
    // The position depends on the title's own size as well as the frame's, all four cut to whole
    // numbers: a title 80.6 wide counts as 80.
    auto p = _titleOuterRectPos->getPos(static_cast<int32_t>(_title->width()), static_cast<int32_t>(_title->height()),
                                        static_cast<int32_t>(_width), static_cast<int32_t>(_height));
    _title->setX(p->x);
    _title->setY(p->y);
}

bool Frame::focusInside() const {
    auto stage = StageReferance::stage();
    if (!stage) return false;
    // The containment test wants a non-const shared pointer to this frame. The cast only serves
    // that type; nothing is changed through it.
    auto self = const_cast<Frame*>(this)->sharedAs<DisplayObject>();
    return utils::DisplayUtils::isTargetOrContain(stage->focus(), self);
}

void Frame::__onMouseClickSetFocus(MouseEvent& event) {
    auto stage = StageReferance::stage();
    // The target is the innermost object pressed, not the frame, so a press on a nested field
    // focuses that field. focusInside() still holds then, and the frame's keys keep working.
    if (auto pressed = event.targetAs<flash::display::InteractiveObject>(); stage && pressed) stage->setFocus(pressed);
}

void Frame::__onAddToStage(Event&) {
    // Counted before the stage test and the typing test, so a frame that doesn't take the focus is
    // still counted as open.
    ++*openCount;
    auto stage = StageReferance::stage();
    if (!stage) return;
    // A player typing into the framework's input field keeps the focus there.
    auto typing = std::dynamic_pointer_cast<text::FilterFrameText>(stage->focus());
    if (typing && typing->type() == u"input") return;
    // Key events go to the focused object, and __onKeyDown() ignores them unless the focus is in
    // the frame. Taking it here lets Escape and Enter work without a click first.
    stage->setFocus(sharedAs<Frame>());
}

void Frame::__onCloseClick(MouseEvent&) {
    call(*closeSound);
    onResponse(events::FrameEvent::CLOSE_CLICK);
}

void Frame::__onKeyDown(KeyboardEvent& event) {
    // A true focusInside() also means that the stage exists, which the focus lookup in the Enter
    // branch relies on.
    if (!StageReferance::keyBoardEnable() || !focusInside()) return;
    if (event.keyCode() == KEY_ENTER && _enterEnable) {
        call(*submitSound);
        auto field = std::dynamic_pointer_cast<flash::text::TextField>(StageReferance::stage()->focus());
        const bool typing = field && field->type() == u"input";
        // Enter belongs to a multiline input, where it starts a new line, so no response goes out.
        // In a single-line input it submits the dialog, unless the edition's control reserves
        // Enter for every input field.
        if (typing && (field->multiline() || edition::controls().frameEnterIgnoresEveryInput)) return;
        onResponse(events::FrameEvent::ENTER_CLICK);
        // The key is used up here. Otherwise it would bubble on, and a frame enclosing this one
        // could answer the same press as well.
        event.stopImmediatePropagation();
    } else if (event.keyCode() == KEY_ESCAPE && _escEnable) {
        call(*closeSound);
        onResponse(events::FrameEvent::ESC_CLICK);
        event.stopImmediatePropagation();
    }
}

// Listeners run inside dispatchEvent(), so the response is fully handled when this returns, and
// the window may already have been disposed by then.
void Frame::onResponse(int32_t type, bool payType) {
    events::FrameEvent response(type, payType);
    dispatchEvent(response);
}

void Frame::__onFrameMoveStart(MouseEvent&) {
    auto stage = StageReferance::stage();
    if (!stage) return;
    // Drops the holds of an earlier drag first, in case its release never arrived, so two drags
    // don't overlap.
    dragMove_.reset();
    dragStop_.reset();
    // Listens on the stage, not on the drag area, because the pointer can leave that area during
    // the drag and the release must still be noticed.
    dragMove_ = edition::PreloaderRun::listen(stage, MouseEvent::MOUSE_MOVE, this, &Frame::__onMoveWindow);
    dragStop_ = edition::PreloaderRun::listen(stage, MouseEvent::MOUSE_UP, this, &Frame::__onFrameMoveStop);
    startDrag();
}

void Frame::__onMoveWindow(MouseEvent& event) {
    // The pointer in the coordinates of what lies under it, taken as if it were the window's own:
    // over the drag area, at the window's origin, that is the pointer on the stage.
    auto point = localToGlobal(flash::create<flash::geom::Point>(event.localX(), event.localY()));
    // Leaving the stage ends the drag just as a release does, including the completion event.
    if (!utils::DisplayUtils::isInTheStage(point)) __onFrameMoveStop(event);
}

void Frame::__onFrameMoveStop(MouseEvent&) {
    // A listener of the completion event may dispose the frame or drop the last reference to it.
    // This one keeps it alive until the drag listeners are gone.
    auto keep = sharedAs<Frame>();
    events::ComponentEvent done(events::ComponentEvent::FRAME_MOVE_COMPLETE);
    dispatchEvent(done);
    stopDragListening();
}

// Shared by the normal end of a drag and by dispose(), which sends no completion event.
void Frame::stopDragListening() {
    dragMove_.reset();
    dragStop_.reset();
    stopDrag();
}

void Frame::dispose() {
    auto keep = sharedAs<Frame>();
    // Done while the parts are still attached, since the containment test needs the focused child
    // to be inside the frame. focusInside() has already established that there is a stage.
    if (focusInside()) StageReferance::stage()->setFocus(nullptr);
    stopDragListening();
    removeEventListener(KeyboardEvent::KEY_DOWN, this, &Frame::__onKeyDown);
    removeEventListener(MouseEvent::MOUSE_DOWN, this, &Frame::__onMouseClickSetFocus);
    removeEventListener(Event::ADDED_TO_STAGE, this, &Frame::__onAddToStage);
    // Must run while the frame is still on the stage, before the base class disposes it. A frame
    // that was built but never shown raised no count, so it lowers none, unless the edition's
    // control counts every disposal.
    if (stage() || edition::controls().frameDisposeAlwaysCounts) lowerOpenCount();
    // The member is emptied before the object is disposed, so code that runs during the disposal,
    // or a second dispose(), finds null instead of a half-released part.
    ObjectUtils::disposeObject(Value(std::exchange(_backgound, nullptr)));
    if (_closeButton) _closeButton->removeEventListener(MouseEvent::CLICK, this, &Frame::__onCloseClick);
    ObjectUtils::disposeObject(Value(std::exchange(_closeButton, nullptr)));
    ObjectUtils::disposeObject(Value(std::exchange(_title, nullptr)));
    if (_container) {
        // With the flag set, the content's children are disposed too. Otherwise the container is
        // first taken out of the frame and then disposed, with no separate disposal of its
        // children here.
        if (_disposeChildren)
            ObjectUtils::disposeAllChildren(_container);
        else if (_container->parent() == this)
            removeChild(_container);
        ObjectUtils::disposeObject(Value(std::exchange(_container, nullptr)));
    }
    if (_moveRect) {
        // Removed whatever _moveEnable says, so no record is needed of whether the update ever
        // added it.
        _moveRect->removeEventListener(MouseEvent::MOUSE_DOWN, this, &Frame::__onFrameMoveStart);
        ObjectUtils::disposeObject(Value(std::exchange(_moveRect, nullptr)));
    }
    // The base class comes last, after the frame's own parts are released and the stage has been
    // consulted.
    Component::dispose();
}

namespace {

using F = Frame;

// Makes the class and its members reachable by name. Background, title and moveEnable are
// registered as setters only, so they can be written but not read that way.
const auto registration =
    flash::Registration<F>(F::CLASS_NAME, u"com.jostrel.ui.core.Component", "preloader")
        // The older Portuguese edition has no dialog window: building one fails as an unknown class does.
        .rawConstructor(0, 0,
                        [](std::span<const Value>, const flash::ClassInfo* as) -> std::shared_ptr<F> {
                            // Tested when a frame is constructed, not when the class is
                            // registered, because the controls belong to the running edition and
                            // registration happens at program start.
                            if (!edition::controls().hasFrame) throw flash::errors::undefinedVariable(F::CLASS_NAME);
                            return flash::createAs<F>(as);
                        })
        .staticField(u"P_backgound", &F::P_backgound)
        .staticField(u"P_closeButton", &F::P_closeButton)
        .staticField(u"P_closeButton_Enable", &F::P_closeButton_Enable)
        .staticField(u"P_closeInnerRect", &F::P_closeInnerRect)
        .staticField(u"P_containerX", &F::P_containerX)
        .staticField(u"P_containerY", &F::P_containerY)
        .staticField(u"P_disposeChildren", &F::P_disposeChildren)
        .staticField(u"P_moveEnable", &F::P_moveEnable)
        .staticField(u"P_moveInnerRect", &F::P_moveInnerRect)
        .staticField(u"P_title", &F::P_title)
        .staticField(u"P_titleText", &F::P_titleText)
        .staticField(u"P_titleOuterRectPos", &F::P_titleOuterRectPos)
        .staticField(u"P_escEnable", &F::P_escEnable)
        .staticField(u"P_enterEnable", &F::P_enterEnable)
        .staticAccessor(u"closeSoundFunc", &F::closeSoundFunc, &F::setCloseSoundFunc)
        .staticAccessor(u"submitSoundFunc", &F::submitSoundFunc, &F::setSubmitSoundFunc)
        .staticAccessor(u"hasOpenFrame", &F::hasOpenFrame, &F::setHasOpenFrame)
        .field(u"frameType", &F::frameType)
        .accessor(u"backStyle", &F::backStyle, &F::setBackStyle)
        .setter(u"backgound", &F::setBackgound)
        .accessor(u"closestyle", &F::closestyle, &F::setClosestyle)
        .accessor(u"closeButton", &F::closeButton, &F::setCloseButton)
        .accessor(u"closeInnerRectString", &F::closeInnerRectString, &F::setCloseInnerRectString)
        .accessor(u"closeButtonEnable", &F::closeButtonEnable, &F::setCloseButtonEnable)
        .accessor(u"containerX", &F::containerX, &F::setContainerX)
        .accessor(u"containerY", &F::containerY, &F::setContainerY)
        .accessor(u"titleStyle", &F::titleStyle, &F::setTitleStyle)
        .setter(u"title", &F::setTitle)
        .accessor(u"titleText", &F::titleText, &F::setTitleText)
        .accessor(u"titleOuterRectPosString", &F::titleOuterRectPosString, &F::setTitleOuterRectPosString)
        .accessor(u"moveInnerRectString", &F::moveInnerRectString, &F::setMoveInnerRectString)
        .setter(u"moveEnable", &F::setMoveEnable)
        .accessor(u"escEnable", &F::escEnable, &F::setEscEnable)
        .accessor(u"enterEnable", &F::enterEnable, &F::setEnterEnable)
        .accessor(u"disposeChildren", &F::disposeChildren, &F::setDisposeChildren)
        .method(u"addToContent", &F::addToContent)
        .method(u"addToContentAt", &F::addToContentAt)
        .method(u"dispose", &F::dispose);

}  // namespace

}  // namespace com::jostrel::ui::controls
