/*
 * Runs the two steps of the screen as views of which one is normally visible, and lets each
 * handler act only while its own view is. A click on a slot moves the selection and updates the
 * large figure; confirm and back swap the views through doHide and doShow; enter hands over to the
 * creation steps. Those steps work on this screen through the design methods near the end, which
 * read the name and role and set the alert text and the buttons. Missing art leaves a null part,
 * which the code here passes over.
 */
#include "register/TwoStepFigureView.h"

#include "com/jostrel/toplevel/StageReferance.h"
#include "com/jostrel/ui/controls/IconButton.h"
#include "com/jostrel/ui/text/FilterFrameText.h"
#include "com/jostrel/utils/ObjectUtils.h"
#include "flash/display/MovieClip.h"
#include "flash/display/Stage.h"
#include "flash/events/KeyboardEvent.h"
#include "flash/events/MouseEvent.h"
#include "flash/tween/Tween.h"
#include "register/ChooseView.h"
#include "register/CreationArt.h"
#include "register/InputNameView.h"
#include "register/RoleInfoView.h"
#include "register/RoleItem.h"

namespace register_ {

using com::jostrel::utils::ObjectUtils;
using flash::Value;
using flash::display::DisplayObject;
using flash::events::Event;
using flash::tween::Tween;

namespace {

constexpr uint32_t kEnter = 13;

}  // namespace

TwoStepFigureView::TwoStepFigureView(std::shared_ptr<flash::Object> userInfo, std::shared_ptr<flash::Function> complete)
    : _userInfo(std::move(userInfo)), _renameCallBack(std::move(complete)) {}

TwoStepFigureView::~TwoStepFigureView() = default;

// Wraps a member as a function object for the views. It holds the screen weakly, so a view that
// keeps the function does not keep its own parent alive, and a call after the screen is gone does
// nothing. A call without arguments passes an empty Value.
std::shared_ptr<flash::Function> TwoStepFigureView::handler(void (TwoStepFigureView::*member)(const Value&)) {
    const std::weak_ptr<TwoStepFigureView> self = sharedAs<TwoStepFigureView>();
    return flash::makeFunction(
        [self, member](std::span<const Value> args) -> Value {
            if (auto view = self.lock()) ((*view).*member)(args.empty() ? Value() : args[0]);
            return {};
        },
        1);
}

void TwoStepFigureView::initialize() {
    CreationScreen::initialize();
    _steps = std::make_shared<CreationSteps>(*this, _userInfo, _renameCallBack);
    makeParts();
    // The order is the stacking order, with the background lowest.
    for (const std::shared_ptr<DisplayObject>& part :
         {_back, std::shared_ptr<DisplayObject>(_backStarEffect), std::shared_ptr<DisplayObject>(_chooseView),
          std::shared_ptr<DisplayObject>(_infoView), std::shared_ptr<DisplayObject>(_inputNameView)})
        if (part) addChild(part);
    // Comes last, when the parts exist and are on the screen and the steps object is made.
    if (_chooseView) _chooseView->initDefault();
}

void TwoStepFigureView::makeParts() {
    _back = CreationArt::bitmap(CreationArt::ART + u"MainFigureBack");
    _backStarEffect = CreationArt::custom<flash::display::MovieClip>(CreationArt::ART + u"MainFigureBackStar");
    const Value chooseArgs[] = {Value(handler(&TwoStepFigureView::roleClickHandler)),
                                Value(handler(&TwoStepFigureView::roleConfirmHandler))};
    _chooseView = CreationArt::custom<ChooseView>(CreationArt::STYLE + u"ChooseView", chooseArgs);
    _infoView = CreationArt::custom<RoleInfoView>(CreationArt::STYLE + u"RoleInfoView");
    const Value inputArgs[] = {Value(handler(&TwoStepFigureView::enterGameHandler)), Value(handler(&TwoStepFigureView::backHandler))};
    _inputNameView = CreationArt::custom<InputNameView>(CreationArt::STYLE + u"InputNameView", inputArgs);
    // The name step starts hidden, so acts() turns its handlers away until doShow has made it
    // visible.
    if (_inputNameView) _inputNameView->setVisible(false);
    if (_backStarEffect) _backStarEffect->gotoAndPlay(Value(1));
}

bool TwoStepFigureView::acts(const std::shared_ptr<DisplayObject>& view) {
    return view && view->visible();
}

void TwoStepFigureView::roleClickHandler(const Value& event) {
    if (!acts(_chooseView)) return;
    const auto e = event.as<Event>();
    auto clicked = e ? e->currentTargetAs<RoleItem>() : nullptr;
    // Anything that is not an event from a slot is ignored, and so is a click on the slot already
    // chosen, which would otherwise be shown and then hidden as its own predecessor.
    if (!clicked || clicked == _currentSelectRole) return;
    // With slot 2 chosen, a click on 5 makes 5 current and 2 previous: 5 fades in, 2 fades out and
    // the figure changes to 5. The first selection has no previous slot to hide.
    _preSelectRole = std::exchange(_currentSelectRole, clicked);
    _currentSelectRole->show();
    if (_preSelectRole) _preSelectRole->hide();
    if (_infoView) _infoView->show(_currentSelectRole->index);
}

void TwoStepFigureView::roleConfirmHandler(const Value&) {
    if (!acts(_chooseView)) return;
    // Both animations start together: the hide takes 2 * 0.3 = 0.6 s and the show 0.8 s, so the
    // old step is gone before the new one becomes visible.
    doHide(_chooseView);
    doShow(_inputNameView, INPUT_X, INPUT_Y);
}

void TwoStepFigureView::backHandler(const Value&) {
    if (!acts(_inputNameView)) return;
    doHide(_inputNameView);
    doShow(_chooseView, CHOOSE_X, CHOOSE_Y);
}

void TwoStepFigureView::enterGameHandler(const Value& event) {
    if (!acts(_inputNameView)) return;
    // A key press must be Enter and needs confirming to be enabled; any other event, such as a
    // button click, goes straight on.
    if (const auto key = event.as<flash::events::KeyboardEvent>()) {
        if (key->keyCode() != kEnter || !confirmEnabled()) return;
    }
    loadCheckNickname();
}

void TwoStepFigureView::loadCheckNickname() {
    if (_steps) _steps->loadRegister();
}

// Hides in two legs of 0.3 s: the view blurs and fades to 0.2, then shrinks to 0.3 while flying to
// (1000, 20). Visibility is switched off only at the end, as acts() depends on it. The callbacks
// hold the view weakly, so a view released midway ends the chain.
void TwoStepFigureView::doHide(const std::shared_ptr<DisplayObject>& view) {
    if (!view) return;
    // A hide started again during the last one starts over: the earlier one ends where it stands.
    Tween::killTweensOf(view.get());
    const std::weak_ptr<DisplayObject> weak = view;
    Tween::to(view, HIDE_SECONDS,
              {.properties = {{u"blurX", 25}, {u"blurY", 5}, {u"alpha", 0.2}}, .onComplete = [weak] {
                   auto target = weak.lock();
                   if (!target) return;
                   Tween::to(target, HIDE_SECONDS,
                             {.properties = {{u"x", 1000}, {u"y", 20}, {u"scaleX", 0.3}, {u"scaleY", 0.3}, {u"blurX", 171}, {u"blurY", 28}},
                              .onComplete = [weak] {
                                  if (auto gone = weak.lock()) gone->setVisible(false);
                              }});
               }});
}

// Undoes what doHide left behind, namely place, scale, blur and alpha, while the view is still
// invisible; it appears, and its controls start to act, when the tween ends. The name field then
// gets the keyboard focus, so the player can type at once.
void TwoStepFigureView::doShow(const std::shared_ptr<DisplayObject>& view, double x, double y) {
    if (!view) return;
    const std::weak_ptr<TwoStepFigureView> self = sharedAs<TwoStepFigureView>();
    const std::weak_ptr<DisplayObject> weak = view;
    Tween::to(view, SHOW_SECONDS,
              {.properties = {{u"x", x}, {u"y", y}, {u"scaleX", 1}, {u"scaleY", 1}, {u"blurX", 0}, {u"blurY", 0}, {u"alpha", 1}},
               .onComplete = [self, weak] {
                   auto shown = weak.lock();
                   auto screen = self.lock();
                   // The screen may have been disposed or released during the 0.8 s.
                   if (!shown || !screen) return;
                   shown->setVisible(true);
                   const auto& input = screen->_inputNameView;
                   if (shown != input || !input->inputTxt()) return;
                   if (auto stage = com::jostrel::toplevel::StageReferance::stage()) stage->setFocus(input->inputTxt());
               }});
}

std::u16string TwoStepFigureView::nameText() const {
    return _inputNameView ? _inputNameView->nickName() : std::u16string();
}

void TwoStepFigureView::showMessage(const std::u16string& text) {
    if (_inputNameView) _inputNameView->setAlertTxt(text);
}

bool TwoStepFigureView::confirmEnabled() const {
    return _confirmEnabled;
}

void TwoStepFigureView::setConfirmEnabled(bool value) {
    _confirmEnabled = value;
    if (_inputNameView && _inputNameView->enterGame()) _inputNameView->enterGame()->setEnable(value);
}

// 0 stands for no selection, the same value the large figure view starts from.
int32_t TwoStepFigureView::selectedRole() const {
    return _currentSelectRole ? _currentSelectRole->index : 0;
}

void TwoStepFigureView::characterCreated() {
    if (_inputNameView) _inputNameView->setBtnEnable(false);
}

void TwoStepFigureView::handedOff() {
    if (_inputNameView) _inputNameView->setOtherVisible(false);
}

void TwoStepFigureView::dispose() {
    // The steps work on this screen, so they are stopped before its parts go.
    if (_steps) _steps->dispose();
    // Takes each field by reference and empties it before disposing the part, so handlers called
    // later find null and acts() refuses them.
    const auto release = [](auto& part) { ObjectUtils::disposeObject(Value(std::exchange(part, nullptr))); };
    release(_back);
    release(_backStarEffect);
    release(_infoView);
    release(_chooseView);
    release(_inputNameView);
    _currentSelectRole = _preSelectRole = nullptr;
    _userInfo = nullptr;
    _renameCallBack = nullptr;
    // From here on state() reports HandedOff.
    _steps = nullptr;
    if (auto* p = parent()) p->removeChild(sharedAs<DisplayObject>());
}

}  // namespace register_
