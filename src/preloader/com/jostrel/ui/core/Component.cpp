/*
 * Runs the life cycle shared by the widgets: creation, batched redraws and disposal. A setter
 * stores its value and records a key in the change set, and the redraw follows at once unless a
 * batch is open. The draw lets subclasses read those keys, adds the children, reports the set in
 * an event and starts a new one. Disposal drops the change set for good, which is how the other
 * methods know that no drawing may follow. Tips, the grey filter and removal by id go through
 * hooks in ComponentLinks, and the edition settings switch some behaviour.
 */
#include "com/jostrel/ui/core/Component.h"

#include <cmath>
#include <limits>

#include "com/jostrel/events/ComponentEvent.h"
#include "com/jostrel/ui/core/ComponentLinks.h"
#include "com/jostrel/utils/ObjectUtils.h"
#include "edition/RunningPreloader.h"
#include "flash/core/Array.h"
#include "flash/core/Registration.h"
#include "flash/tween/Tween.h"

namespace com::jostrel::ui::core {
namespace {

const std::u16string kTipKeys[] = {Component::P_tipDirction, Component::P_tipGap, Component::P_tipStyle,
                                   Component::P_tipData};

}  // namespace

// NaN marks a position that was never set; 0 would not do, being a real position.
Component::Component()
    : _initX(std::numeric_limits<double>::quiet_NaN()),
      _initY(std::numeric_limits<double>::quiet_NaN()),
      _changedPropeties(flash::newObject()),
      _startPoint(flash::create<flash::geom::Point>()) {}

Component::~Component() = default;

// init runs here and not in the constructor because a virtual call made during construction would
// not reach the overrides of a subclass.
void Component::initialize() {
    Sprite::initialize();
    init();
}

void Component::init() {
    addChildren();
}

std::vector<std::u16string> Component::groups() const {
    return {};
}

flash::Value Component::groupsValue() const {
    auto list = flash::create<flash::Array>();
    for (const auto& g : groups()) list->push(flash::Value(g));
    return flash::Value(list);
}

std::shared_ptr<flash::display::DisplayObject> Component::asDisplayObject() {
    return sharedAs<flash::display::DisplayObject>();
}

// Batches nest: after two calls the count is 2, the first commitChanges lowers it to 1 and draws
// nothing, and the second reaches 0 and draws once for all recorded keys.
void Component::beginChanges() {
    ++_changeCount;
}

// Closing the outermost batch asks for a draw even if no property changed in it.
void Component::commitChanges() {
    --_changeCount;
    invalidate();
}

std::shared_ptr<flash::geom::Point> Component::getMousePosition() {
    return flash::create<flash::geom::Point>(mouseX(), mouseY());
}

void Component::invalidate() {
    // Keys recorded during a batch stay in the change set, so the draw at its end still sees them.
    if (_changeCount > 0) return;
    if (isDie && edition::framework().componentInvalidateTestsDie) return;
    // A count below 0, left by a commitChanges without its beginChanges, goes back to 0 here.
    // Otherwise the next batch would start at -1 and not hold back its draws.
    _changeCount = 0;
    draw();
}

bool Component::hasChangedKey(std::u16string_view key) const {
    return _changedPropeties && _changedPropeties->findDynamic(key);
}

// With a name, the key is recorded before the draw is requested, so the update step can see it.
// Without one, a draw is requested with no key added. After disposal nothing happens.
void Component::onPropertiesChanged(std::optional<std::u16string_view> propName) {
    if (!_changedPropeties) return;
    if (propName) {
        if (_changedPropeties->findDynamic(*propName)) return;  // a redraw that covers it is already due
        _changedPropeties->setDynamic(*propName, flash::Value(true));
    }
    invalidate();
}

// One changed tip key is enough: the hook gets the whole component, so the loop ends after the
// first match and several changed tip settings still make a single call.
void Component::onProppertiesUpdate() {
    for (const auto& key : kTipKeys) {
        if (!hasChangedKey(key)) continue;
        if (auto& addTip = ComponentLinks::get().addTip) addTip(sharedAs<Component>());
        return;
    }
}

void Component::draw() {
    // Without a change set the component is disposed: drawing would only put its freed parts back.
    if (!_changedPropeties) return;
    auto keep = sharedAs<Component>();  // a listener may drop the last reference
    // Properties are applied before the children are added, so a part replaced by a setter is laid
    // out before it is shown. Top children come last and lie above the rest.
    onProppertiesUpdate();
    addChildren();
    if (edition::framework().componentHasTopChildren) addTopChildren();
    // The set current now: a redraw nested in the update step has replaced the outer one.
    events::ComponentEvent changed(events::ComponentEvent::PROPERTIES_CHANGED, _changedPropeties);
    // The keys are still set while listeners run. Afterwards the set is replaced, not emptied, so
    // a listener that kept the old one still has its keys.
    dispatchEvent(changed);
    // A listener that disposed the component dropped the set for good.
    if (_changedPropeties) _changedPropeties = flash::newObject();
}

void Component::setWidth(double value) {
    if (_width == value) return;
    _width = value;
    onPropertiesChanged(P_width);
}

void Component::setHeight(double value) {
    if (_height == value) return;
    _height = value;
    onPropertiesChanged(P_height);
}

// The qualified call skips this class's own width, which returns the logical size, and reaches the
// measured one.
double Component::displayWidth() const {
    return Sprite::width();
}

double Component::displayHeight() const {
    return Sprite::height();
}

// Goes through the virtual setters, so both values are rounded and onPosChanged runs twice, the
// first time with the old y.
void Component::move(double xpos, double ypos) {
    setX(xpos);
    setY(ypos);
}

void Component::setX(double value) {
    // Adding 0.5 and taking the floor turns 2.5 into 3 and -2.5 into -2, whereas std::round would
    // give -3.
    const double whole = std::floor(value + 0.5);
    Sprite::setX(whole);
    // Reads back the stored position. Once _initX holds a number, later moves leave it alone.
    if (std::isnan(_initX)) _initX = Sprite::x();
    onPosChanged();
}

void Component::setY(double value) {
    const double whole = std::floor(value + 0.5);
    Sprite::setY(whole);
    if (std::isnan(_initY)) _initY = Sprite::y();
    onPosChanged();
}

// Outside a batch, each tip setter that changes a value causes its own draw and tip update; inside
// one they share both.
void Component::setTipData(const flash::Value& value) {
    if (_tipData.strictEquals(value)) return;
    _tipData = value;
    onPropertiesChanged(P_tipData);
}

void Component::setTipDirctions(const std::u16string& value) {
    if (_tipDirction == value) return;
    _tipDirction = value;
    onPropertiesChanged(P_tipDirction);
}

// Both gaps mark the same key, so the update step cannot tell which of the two changed.
void Component::setTipGapV(int32_t value) {
    if (_tipGapV == value) return;
    _tipGapV = value;
    onPropertiesChanged(P_tipGap);
}

void Component::setTipGapH(int32_t value) {
    if (_tipGapH == value) return;
    _tipGapH = value;
    onPropertiesChanged(P_tipGap);
}

void Component::setTipStyle(const std::u16string& value) {
    if (_tipStyle == value) return;
    _tipStyle = value;
    onPropertiesChanged(P_tipStyle);
}

// The snapshot is not renewed when the component is redrawn or resized; pass true for that. The
// component keeps ownership, so a returned snapshot is disposed at the next refresh or when the
// component is disposed.
std::shared_ptr<flash::display::BitmapData> Component::getBitmapdata(bool reflesh) {
    if (_bitmapdata && !reflesh) return _bitmapdata;
    // Freed and forgotten first, so that a size the pixels cannot take leaves no freed snapshot behind.
    utils::ObjectUtils::disposeObject(flash::Value(std::exchange(_bitmapdata, nullptr)));
    // Uses the logical size with fractions dropped, so 50.9 gives 50 pixels. The fill has alpha 0,
    // so areas the component does not paint stay transparent.
    auto snapshot = flash::create<flash::display::BitmapData>(static_cast<int32_t>(_width), static_cast<int32_t>(_height),
                                                              true, 0x00FF0000u);
    snapshot->draw(sharedAs<Component>());
    // Stored only after drawing has succeeded, so an exception leaves no half-made snapshot in the
    // cache.
    _bitmapdata = snapshot;
    return _bitmapdata;
}

void Component::setDisabled(bool value) {
    if (_disabled == value) return;
    _disabled = value;
    setMouseEnabled(!value);
    setButtonMode(!value);
    // This list replaces all filters on the component. Enabling it again sets an empty list, which
    // also removes filters set elsewhere.
    std::vector<std::shared_ptr<flash::filters::BitmapFilter>> filters;
    if (value)
        if (auto& grey = ComponentLinks::get().grayFilter) filters.push_back(grey());
    setFilters(filters);
}

void Component::removeFromParent(bool dispose) {
    // The parent may hold the last reference, so this one keeps the component alive through
    // removal and disposal.
    auto keep = sharedAs<Component>();
    if (auto* p = parent()) p->removeChild(keep);
    if (dispose) this->dispose();
}

void Component::dispose() {
    auto keep = sharedAs<Component>();
    flash::tween::Tween::killTweensOf(this);
    // Dropped before the children are disposed, so a property change during teardown cannot start
    // a draw.
    _changedPropeties = nullptr;
    utils::ObjectUtils::disposeAllChildren(keep);
    utils::ObjectUtils::disposeObject(flash::Value(std::exchange(_bitmapdata, nullptr)));
    if (auto* p = parent()) p->removeChild(keep);
    auto& links = ComponentLinks::get();
    if (links.removeTip) links.removeTip(keep);
    if (links.removeComponent) links.removeComponent(_id);
    // Set before the event goes out, so DISPOSE listeners already see the component as dead and
    // find it detached from its parent.
    isDie = true;
    flash::events::Event disposed(DISPOSE);
    dispatchEvent(disposed);
}

// Applies only to access by name; C++ callers can still use these members directly.
bool Component::absentInEdition(std::u16string_view name) const {
    const auto& f = edition::framework();
    return (!f.componentHasDisabled && name == u"disabled") || (!f.componentHasRemoveFromParent && name == u"removeFromParent");
}

flash::Value Component::getProperty(std::u16string_view name) {
    if (absentInEdition(name)) {
        const flash::Value* v = findDynamic(name);
        return v ? *v : flash::Value();
    }
    return Sprite::getProperty(name);
}

// For an absent member the value is only stored as a dynamic property: setting "disabled" this way
// does not run setDisabled, so neither the mouse state nor the filters change.
void Component::setProperty(std::u16string_view name, const flash::Value& value) {
    if (absentInEdition(name)) return setDynamic(name, value);
    Sprite::setProperty(name, value);
}

bool Component::hasProperty(std::u16string_view name) const {
    if (absentInEdition(name)) return findDynamic(name) != nullptr;
    return Sprite::hasProperty(name);
}

// Calling an absent method throws, whereas reading an absent member that was never set gives a
// default Value.
flash::Value Component::callProperty(std::u16string_view name, std::span<const flash::Value> args) {
    if (absentInEdition(name)) throw flash::errors::notAFunction(name);
    return Sprite::callProperty(name, args);
}

namespace {
using C = Component;
// A method pointer does not carry C++ default arguments, so the false for getBitmapdata and
// removeFromParent is given again here.
const auto registration = flash::Registration<C>(u"com.jostrel.ui.core.Component", u"flash.display.Sprite", "preloader")
                              .staticField(u"P_height", &C::P_height)
                              .staticField(u"P_tipData", &C::P_tipData)
                              .staticField(u"P_tipDirction", &C::P_tipDirction)
                              .staticField(u"P_tipGap", &C::P_tipGap)
                              .staticField(u"P_tipStyle", &C::P_tipStyle)
                              .staticField(u"P_width", &C::P_width)
                              .staticField(u"DISPOSE", &C::DISPOSE)
                              .field(u"isDie", &C::isDie)
                              .field(u"isAddToPool", &C::isAddToPool)
                              .accessor(u"stylename", &C::stylename, &C::setStylename)
                              .getter(u"groups", &C::groupsValue)
                              .method(u"asDisplayObject", &C::asDisplayObject)
                              .method(u"beginChanges", &C::beginChanges)
                              .method(u"commitChanges", &C::commitChanges)
                              .method(u"getMousePosition", &C::getMousePosition)
                              .method(u"dispose", &C::dispose)
                              .method(u"draw", &C::draw)
                              .method(u"getBitmapdata", &C::getBitmapdata, false)
                              .accessor(u"width", &C::width, &C::setWidth)
                              .accessor(u"height", &C::height, &C::setHeight)
                              .accessor(u"id", &C::id, &C::setId)
                              .method(u"move", &C::move)
                              .accessor(u"x", &C::x, &C::setX)
                              .accessor(u"y", &C::y, &C::setY)
                              .accessor(u"tipData", &C::tipData, &C::setTipData)
                              .accessor(u"tipDirctions", &C::tipDirctions, &C::setTipDirctions)
                              .accessor(u"tipGapV", &C::tipGapV, &C::setTipGapV)
                              .accessor(u"tipGapH", &C::tipGapH, &C::setTipGapH)
                              .accessor(u"tipStyle", &C::tipStyle, &C::setTipStyle)
                              .getter(u"displayWidth", &C::displayWidth)
                              .getter(u"displayHeight", &C::displayHeight)
                              .accessor(u"isFollowMouse", &C::isFollowMouse, &C::setIsFollowMouse)
                              .accessor(u"startPoint", &C::startPoint, &C::setStartPoint)
                              .accessor(u"disabled", &C::disabled, &C::setDisabled)
                              .method(u"removeFromParent", &C::removeFromParent, false);
}  // namespace

}  // namespace com::jostrel::ui::core
