/*
 * Shows one selectable portrait and reports clicks on it to the callback it was given. Backdrop
 * and picture sit in a container that setSelected scales and moves, while the hover ring and the
 * light are its siblings and keep their own size and place. Hover handlers show the ring only
 * while the portrait is unselected. A click does not select anything here: the owner receives the
 * event and calls setSelected, which needs init to have built the container.
 */
#include "register/HeadComp.h"

#include "com/jostrel/utils/ObjectUtils.h"
#include "flash/core/NumberText.h"
#include "flash/core/Error.h"
#include "flash/core/Registration.h"
#include "flash/display/Bitmap.h"
#include "flash/events/MouseEvent.h"
#include "register/CreationArt.h"

namespace register_ {

using com::jostrel::utils::ObjectUtils;
using flash::Value;
using flash::events::MouseEvent;

namespace {

// The id ends the art name, so id 3 asks for head3. Smoothing is asked for only on the two parts
// that the container scales.
std::shared_ptr<flash::display::DisplayObject> portraitPart(const char16_t* name, int32_t headId, bool smoothed) {
    auto part = CreationArt::bitmap(CreationArt::ART + name + flash::numberToString(headId));
    if (auto* bitmap = dynamic_cast<flash::display::Bitmap*>(part.get()); bitmap && smoothed) bitmap->setSmoothing(true);
    return part;
}

}  // namespace

HeadComp::HeadComp(int32_t id, std::shared_ptr<flash::Function> clickCall) : headId(id), _clickCall(std::move(clickCall)) {}

HeadComp::~HeadComp() = default;

void HeadComp::init() {
    _headBg = portraitPart(u"headBg", headId, true);
    _head = portraitPart(u"head", headId, true);
    _selectedBg = portraitPart(u"selectedBg", headId, false);
    _lightBg = portraitPart(u"lightBg", headId, false);
    _container = flash::create<flash::display::Sprite>();
    if (_headBg) _container->addChild(_headBg);
    if (_head) _container->addChild(_head);
    _container->setScaleX(NORMAL_SCALE);
    _container->setScaleY(NORMAL_SCALE);
    addChild(_container);
    // Added after the container, so ring and light are drawn above it. Both start hidden.
    if (_selectedBg) {
        _selectedBg->setX(-15);
        _selectedBg->setY(-16);
        _selectedBg->setVisible(false);
        addChild(_selectedBg);
    }
    if (_lightBg) {
        _lightBg->setX(-145);
        _lightBg->setY(120);
        _lightBg->setVisible(false);
        addChild(_lightBg);
    }
    setButtonMode(true);
    // The portrait owns this listener, so a strong reference back to the portrait would keep both
    // alive for good.
    const std::weak_ptr<HeadComp> self = sharedAs<HeadComp>();
    _clickListener = flash::makeFunction(
        [self](std::span<const Value> args) -> Value {
            if (auto portrait = self.lock()) portrait->clickHandler(args.empty() ? Value() : args[0]);
            return {};
        },
        1);
    addEventListener(MouseEvent::CLICK, _clickListener);
    addEventListener(MouseEvent::ROLL_OVER, this, &HeadComp::overHandler);
    addEventListener(MouseEvent::ROLL_OUT, this, &HeadComp::outHandler);
    Component::init();
}

void HeadComp::setSelected(bool value) {
    _selected = value;
    // A disposed head has no container: the runtime's error for a member of a released part.
    if (!_container) throw flash::errors::nullReference();
    // A picture 100 wide shows 65 wide at rest and 100 when selected; the negative offsets move it
    // left and up as it grows.
    if (value) {
        _container->setScaleX(1);
        _container->setScaleY(1);
        _container->setX(SELECTED_X);
        _container->setY(SELECTED_Y);
        if (_selectedBg) _selectedBg->setVisible(false);
        if (_lightBg) _lightBg->setVisible(true);
    } else {
        _container->setScaleX(NORMAL_SCALE);
        _container->setScaleY(NORMAL_SCALE);
        _container->setX(0);
        _container->setY(0);
        if (_lightBg) _lightBg->setVisible(false);
    }
    // A selected portrait takes no mouse input, so it cannot be clicked again until another choice
    // deselects it.
    setMouseEnabled(!value);
    setMouseChildren(!value);
}

void HeadComp::clickHandler(const Value& event) {
    // The local copy keeps the callback alive if the call disposes this portrait, which clears
    // _clickCall.
    if (auto call = _clickCall) call->call(std::span<const Value>(&event, 1));
}

void HeadComp::overHandler(MouseEvent&) {
    if (!_selected && _selectedBg) _selectedBg->setVisible(true);
}

void HeadComp::outHandler(MouseEvent&) {
    if (_selectedBg) _selectedBg->setVisible(false);
}

void HeadComp::dispose() {
    if (_clickListener) removeEventListener(MouseEvent::CLICK, std::exchange(_clickListener, nullptr));
    removeEventListener(MouseEvent::ROLL_OVER, this, &HeadComp::overHandler);
    removeEventListener(MouseEvent::ROLL_OUT, this, &HeadComp::outHandler);
    // Each pointer is emptied as its part is handed over, so a later hover call finds no ring and
    // does nothing. The parts go before the container that holds two of them.
    for (auto* part : {&_headBg, &_head, &_selectedBg, &_lightBg}) ObjectUtils::disposeObject(Value(std::exchange(*part, nullptr)));
    ObjectUtils::disposeObject(Value(std::exchange(_container, nullptr)));
    _clickCall = nullptr;
    Component::dispose();
}

namespace {

// The constructor types set the order of creation arguments: first the role id, then the click
// callback.
const auto registration =
    flash::Registration<HeadComp>(u"register.HeadComp", u"com.jostrel.ui.core.Component", "preloader")
        .constructor<int32_t, std::shared_ptr<flash::Function>>()
        .field(u"headId", &HeadComp::headId)
        .setter(u"selected", &HeadComp::setSelected)
        .method(u"dispose", &HeadComp::dispose);

}  // namespace
}  // namespace register_
