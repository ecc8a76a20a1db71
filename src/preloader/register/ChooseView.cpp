/*
 * Builds the role step from named art and styles, stacks the parts and connects the two handlers
 * it was given to clicks on the slots and the confirm button. A part that could not be made stays
 * null and is passed over from then on. The default role is chosen by sending a click event to a
 * slot, so it takes the same road as a player's click. dispose disconnects the handlers while the
 * slots and handlers still exist, then frees the parts.
 */
#include "register/ChooseView.h"

#include "com/jostrel/ui/controls/IconButton.h"
#include "com/jostrel/utils/ObjectUtils.h"
#include "flash/core/Math.h"
#include "flash/core/NumberText.h"
#include "flash/core/Registration.h"
#include "flash/events/MouseEvent.h"
#include "register/CreationArt.h"
#include "register/RoleItem.h"

namespace register_ {

using com::jostrel::utils::ObjectUtils;
using flash::Value;
using flash::display::DisplayObject;
using flash::events::MouseEvent;

ChooseView::ChooseView(std::shared_ptr<flash::Function> roleClickHandler, std::shared_ptr<flash::Function> roleConfirmHandler)
    : _roleClickHandler(std::move(roleClickHandler)), _roleConfirmHandler(std::move(roleConfirmHandler)) {}

ChooseView::~ChooseView() = default;

void ChooseView::init() {
    _back = CreationArt::bitmap(CreationArt::ART + u"ChooseBack");
    // Positions count from 0 and roles from 1: slot 0 takes the style ending in RoleItem1 and gets
    // 1 as its constructor argument.
    for (size_t i = 0; i < _roleList.size(); ++i) {
        const std::u16string style = CreationArt::STYLE + u"RoleItem" + flash::numberToString(double(i + 1));
        const Value args[] = {Value(static_cast<int32_t>(i + 1))};
        _roleList[i] = CreationArt::custom<RoleItem>(style, args);
    }
    for (size_t k = 0; k < _jobIcons.size(); ++k) _jobIcons[k] = CreationArt::bitmap(CreationArt::ART + u"JobIcon_" + flash::numberToString(double(k + 1)));
    _alertBack = CreationArt::made(CreationArt::ART + u"SelectRoleAlertBack");
    _alertTxt = CreationArt::bitmap(CreationArt::ART + u"SelectRoleAlert");
    _confirmBtn = CreationArt::component<com::jostrel::ui::controls::IconButton>(CreationArt::STYLE + u"ChooseView.ConfirmBtn");

    const auto add = [this](const std::shared_ptr<DisplayObject>& part) {
        if (part) addChild(part);
    };
    // The order of adding is the drawing order: the background lies lowest, and the confirm button
    // is on top of the other parts.
    add(_back);
    for (const auto& slot : _roleList) add(slot);
    for (const auto& icon : _jobIcons) add(icon);
    add(_alertBack);
    add(_alertTxt);
    add(_confirmBtn);
    // Has to come after the slots and the button are made, as listen passes over empty ones and
    // will not visit them again while _listening is true.
    listen(true);
    Component::init();
}

// Connects or disconnects the click handlers. The flag makes a repeated call with the same value
// do nothing, so a handler is not added twice; an absent handler is left out.
void ChooseView::listen(bool on) {
    if (on == _listening) return;
    _listening = on;
    for (const auto& slot : _roleList) {
        if (!slot || !_roleClickHandler) continue;
        if (on)
            slot->addEventListener(MouseEvent::CLICK, _roleClickHandler);
        else
            slot->removeEventListener(MouseEvent::CLICK, _roleClickHandler);
    }
    if (!_confirmBtn || !_roleConfirmHandler) return;
    if (on)
        _confirmBtn->addEventListener(MouseEvent::CLICK, _roleConfirmHandler);
    else
        _confirmBtn->removeEventListener(MouseEvent::CLICK, _roleConfirmHandler);
}

void ChooseView::initDefault() {
    const auto k = static_cast<size_t>(flash::Math::random() * 3);
    // A random 0.5 gives 1.5, cut to 1, which is slot-list position 3 and so role 4. The min keeps
    // the index within the table's three positions.
    const auto& slot = _roleList[_defaultSelect[std::min<size_t>(k, 2)]];
    // Without that slot no click is sent, and no role is selected by default.
    if (!slot) return;
    // Shared, so that a listening function can hold the event as a value.
    auto click = std::make_shared<MouseEvent>(MouseEvent::CLICK, true, false);
    slot->dispatchEvent(*click);
}

void ChooseView::dispose() {
    // Must run before the slots and handlers are cleared, since removing a listener needs both.
    listen(false);
    // Empties the member before the part is disposed, so nothing reached during the disposal finds
    // a part that is half torn down.
    const auto release = [](auto& part) { ObjectUtils::disposeObject(Value(std::exchange(part, nullptr))); };
    for (auto& slot : _roleList) release(slot);
    release(_confirmBtn);
    release(_back);
    for (auto& icon : _jobIcons) release(icon);
    release(_alertBack);
    release(_alertTxt);
    _roleClickHandler = nullptr;
    _roleConfirmHandler = nullptr;
    if (auto* p = parent()) p->removeChild(sharedAs<DisplayObject>());
    Component::dispose();
}

namespace {

// Both handlers may be left out; the view is then built without those click listeners.
const auto registration =
    flash::Registration<ChooseView>(u"register.ChooseView", u"com.jostrel.ui.core.Component", "preloader")
        .constructor<std::shared_ptr<flash::Function>, std::shared_ptr<flash::Function>>(nullptr, nullptr)
        .method(u"initDefault", &ChooseView::initDefault)
        .method(u"dispose", &ChooseView::dispose);

}  // namespace
}  // namespace register_
