/*
 * Builds the name-entry panel and passes its confirm and back input straight to two handlers
 * supplied by the owner. init creates the parts, stacks them, shows the opening hint and attaches
 * the listeners; dispose undoes this in reverse, listeners first. In between, the only logic of
 * its own is the change guard, which puts back the last accepted text when an edit makes the name
 * too long. Parts that could not be created are null and are skipped throughout, so the panel
 * works with whatever art exists.
 */
#include "register/InputNameView.h"

#include "com/jostrel/ui/controls/IconButton.h"
#include "com/jostrel/ui/text/FilterFrameText.h"
#include "com/jostrel/utils/ObjectUtils.h"
#include "com/jostrel/utils/StringUtils.h"
#include "flash/core/Registration.h"
#include "flash/events/KeyboardEvent.h"
#include "flash/events/MouseEvent.h"
#include "manager/LanguageMgr.h"
#include "register/CreationArt.h"
#include "register/CreationSteps.h"

namespace register_ {

using com::jostrel::ui::controls::IconButton;
using com::jostrel::ui::text::FilterFrameText;
using com::jostrel::utils::ObjectUtils;
using com::jostrel::utils::StringUtils;
using flash::Value;
using flash::display::DisplayObject;

InputNameView::InputNameView(std::shared_ptr<flash::Function> enterGameHandler, std::shared_ptr<flash::Function> backHandler)
    : _enterGameHandler(std::move(enterGameHandler)), _backHandler(std::move(backHandler)) {}

InputNameView::~InputNameView() = default;

void InputNameView::init() {
    _back = CreationArt::made(CreationArt::ART + u"InputNameBack");
    _roleNameImg = CreationArt::bitmap(CreationArt::ART + u"RoleNameBack");
    _inputBack = CreationArt::component<DisplayObject>(CreationArt::STYLE + u"InputBack");
    _inputTxt = CreationArt::component<FilterFrameText>(CreationArt::STYLE + u"InputTxt");
    _alertTxt = CreationArt::component<FilterFrameText>(CreationArt::STYLE + u"AlertTxt");
    _enterGame = CreationArt::component<IconButton>(CreationArt::STYLE + u"EnterBtn");
    _backBtn = CreationArt::component<IconButton>(CreationArt::STYLE + u"BackBtn");
    // The list order is the stacking order: the background clip goes in first and lies beneath all
    // the others.
    for (const std::shared_ptr<DisplayObject>& part :
         {_back, _roleNameImg, _inputBack, std::shared_ptr<DisplayObject>(_inputTxt), std::shared_ptr<DisplayObject>(_alertTxt),
          std::shared_ptr<DisplayObject>(_enterGame), std::shared_ptr<DisplayObject>(_backBtn)})
        if (part) addChild(part);
    setAlertTxt(manager::LanguageMgr::GetTranslation(u"noviceII.node.AddUserNameFrame.describt01"));
    listen(true);
    Component::init();
}

// The flag makes repeated calls harmless, so listeners are attached once and removed once. Both
// branches must name the same parts, events and handlers; a listener added in one and left out of
// the other would outlive the panel's use of it.
void InputNameView::listen(bool on) {
    if (on == _listening) return;
    _listening = on;
    using flash::events::Event;
    using flash::events::KeyboardEvent;
    using flash::events::MouseEvent;
    if (on) {
        // Either handler may be absent, since the registration below gives both a null default;
        // its control then simply gets no listener.
        if (_enterGame && _enterGameHandler) _enterGame->addEventListener(MouseEvent::CLICK, _enterGameHandler);
        if (_backBtn && _backHandler) _backBtn->addEventListener(MouseEvent::CLICK, _backHandler);
        if (_inputTxt) {
            if (_enterGameHandler) _inputTxt->addEventListener(KeyboardEvent::KEY_UP, _enterGameHandler);
            _inputTxt->addEventListener(Event::CHANGE, this, &InputNameView::__onTxtChange);
        }
        return;
    }
    if (_enterGame && _enterGameHandler) _enterGame->removeEventListener(MouseEvent::CLICK, _enterGameHandler);
    if (_backBtn && _backHandler) _backBtn->removeEventListener(MouseEvent::CLICK, _backHandler);
    if (_inputTxt) {
        if (_enterGameHandler) _inputTxt->removeEventListener(KeyboardEvent::KEY_UP, _enterGameHandler);
        _inputTxt->removeEventListener(Event::CHANGE, this, &InputNameView::__onTxtChange);
    }
}

// Only the trimmed text is measured, so blanks at the ends do not count while typing. With twelve
// letters accepted, a thirteenth makes 13 bytes and the field goes back to the twelve. _txtChange
// starts empty, so a first paste of 13 bytes clears the field.
void InputNameView::__onTxtChange(flash::events::Event&) {
    if (!_inputTxt) return;
    const std::u16string trimmed = StringUtils::trim(_inputTxt->text());
    if (StringUtils::checkStringLength(trimmed) > CreationSteps::MAX_LENGTH)
        _inputTxt->setText(_txtChange);
    else
        _txtChange = trimmed;
}

void InputNameView::setAlertTxt(const std::u16string& value) {
    if (_alertTxt) _alertTxt->setText(value);
}

// Gives the text just as the field holds it, end blanks included, although the guard measures it
// trimmed. Without a field the name is empty.
std::u16string InputNameView::nickName() const {
    return _inputTxt ? _inputTxt->text() : std::u16string();
}

void InputNameView::setBtnEnable(bool value) {
    if (_enterGame) _enterGame->setEnable(value);
    if (_backBtn) _backBtn->setEnable(value);
}

// Leaves the background clip out, so hiding the controls does not hide the panel's backdrop.
void InputNameView::setOtherVisible(bool value) {
    for (const std::shared_ptr<DisplayObject>& part :
         {_roleNameImg, _inputBack, std::shared_ptr<DisplayObject>(_inputTxt), std::shared_ptr<DisplayObject>(_alertTxt),
          std::shared_ptr<DisplayObject>(_enterGame), std::shared_ptr<DisplayObject>(_backBtn)})
        if (part) part->setVisible(value);
}

void InputNameView::dispose() {
    // Must come before the parts and handlers are released: the removal needs both, and skips
    // whatever is already null.
    listen(false);
    // Empties the member before disposal starts, so code that runs meanwhile finds null instead of
    // a half-released part.
    const auto release = [](auto& part) { ObjectUtils::disposeObject(Value(std::exchange(part, nullptr))); };
    release(_back);
    release(_roleNameImg);
    release(_inputBack);
    release(_inputTxt);
    release(_alertTxt);
    release(_enterGame);
    release(_backBtn);
    _enterGameHandler = nullptr;
    _backHandler = nullptr;
    if (auto* p = parent()) p->removeChild(sharedAs<DisplayObject>());
    Component::dispose();
}

namespace {

const auto registration =
    flash::Registration<InputNameView>(u"register.InputNameView", u"com.jostrel.ui.core.Component", "preloader")
        .constructor<std::shared_ptr<flash::Function>, std::shared_ptr<flash::Function>>(nullptr, nullptr)
        .setter(u"alertTxt", &InputNameView::setAlertTxt)
        .getter(u"nickName", &InputNameView::nickName)
        .getter(u"inputTxt", &InputNameView::inputTxt)
        .getter(u"enterGame", &InputNameView::enterGame)
        .method(u"setBtnEnable", &InputNameView::setBtnEnable)
        .method(u"setOtherVisible", &InputNameView::setOtherVisible)
        .method(u"dispose", &InputNameView::dispose);

}  // namespace
}  // namespace register_
