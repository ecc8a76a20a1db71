/*
 * Runs the one-page creation screen: six portraits, the figure of the chosen role, a name field
 * with a dice for random names, and the confirm button. A portrait's click comes back through
 * _roleClick to selectHead, which moves the selection and lets showRole update figure and titles.
 * Confirm and the Enter key both go to the shared CreationSteps, which calls back into this view
 * to read name and role, show messages and lock the controls. initialize must finish building the
 * art before it picks the first role, and the role must be set before the first name is drawn,
 * because names depend on its sex.
 */
#include "register/MainFigureView.h"

#include "com/jostrel/toplevel/StageReferance.h"
#include "com/jostrel/ui/controls/BaseButton.h"
#include "com/jostrel/ui/text/FilterFrameText.h"
#include "com/jostrel/utils/ObjectUtils.h"
#include "edition/RunningPreloader.h"
#include "flash/core/Math.h"
#include "flash/core/NumberText.h"
#include "flash/display/Stage.h"
#include "flash/events/KeyboardEvent.h"
#include "flash/events/MouseEvent.h"
#include "flash/geom/Rectangle.h"
#include "loading/MaxLoading.h"
#include "manager/LanguageMgr.h"
#include "manager/NamesLibManager.h"
#include "register/CreationArt.h"
#include "register/HeadComp.h"

namespace register_ {

using com::jostrel::ui::controls::BaseButton;
using com::jostrel::ui::text::FilterFrameText;
using com::jostrel::utils::ObjectUtils;
using flash::Value;
using flash::display::DisplayObject;
using flash::display::DisplayObjectContainer;
using flash::events::Event;
using flash::events::KeyboardEvent;
using flash::events::MouseEvent;

namespace {

const std::u16string kChoose = u"mainloadingii.register.ChooseView.";
const char16_t* const kHint = u"noviceII.node.AddUserNameFrame.describt01";
// Frames of the message line: the first is its error look, the second the look of the plain hint.
constexpr int32_t kErrorFrame = 1;
constexpr int32_t kNormalFrame = 2;
constexpr double kRowShift = 50;
constexpr double kTitleRise = 40;
constexpr uint32_t kEnter = 13;

// The class of a role: 0 for roles 1 and 2, 1 for 3 and 4, 2 for 5 and 6.
int32_t classOf(int32_t role) {
    return (role - 1) / 2;
}

}  // namespace

MainFigureView::MainFigureView(std::shared_ptr<flash::Object> userInfo, std::shared_ptr<flash::Function> complete)
    : _userInfo(std::move(userInfo)), _complete(std::move(complete)) {}

MainFigureView::~MainFigureView() = default;

std::shared_ptr<flash::geom::Rectangle> MainFigureView::viewRectangle() const {
    return flash::create<flash::geom::Rectangle>(0, 0, VIEW_WIDTH, VIEW_HEIGHT);
}

// Shares the measure of the confirm tests, so the typing guard and the final check cannot disagree
// about a name's length.
int32_t MainFigureView::checkStringLength(std::u16string_view text) const {
    return CreationSteps::checkStringLength(text);
}

void MainFigureView::initialize() {
    Sprite::initialize();
    // Created before any listener is attached, since the confirm and key handlers use _steps
    // without a null test. It holds a plain reference to this view, so dispose has to silence it
    // before the parts go.
    _steps = std::make_shared<CreationSteps>(*this, _userInfo, _complete);
    makeParts();
    if (_describeTxt) {
        _describeTxt->setFrame(kNormalFrame);
        _describeTxt->setText(manager::LanguageMgr::GetTranslation(kHint));
    }
    stackParts();
    if (_figureBg) {
        // The array order matches classOf: index 0 serves roles 1 and 2, index 1 roles 3 and 4,
        // index 2 roles 5 and 6.
        static const char16_t* const titles[] = {u"title1", u"title3", u"title5"};
        for (size_t i = 0; i < 3; ++i) {
            _titles[i] = CreationArt::child<DisplayObject>(_figureBg.get(), titles[i]);
            if (_titles[i]) _titleRest[i] = static_cast<int32_t>(_titles[i]->y());
        }
        _body = CreationArt::child<DisplayObjectContainer>(_figureBg.get(), u"bodyContainer");
    }
    // The first role by chance, chosen as a click on its portrait would choose it.
    const auto position = static_cast<size_t>(flash::Math::random() * 6);
    // random() stays below 1, so the position runs from 0 to 5; 0.5 gives 3. A real click event is
    // sent so that the first choice takes the same path as the player's. If that portrait is
    // missing, showRole still sets a valid role.
    if (auto head = _heads[position]) {
        auto click = std::make_shared<MouseEvent>(MouseEvent::CLICK, true, false);
        head->dispatchEvent(*click);
    } else {
        showRole(ROLE_BY_POSITION[position]);
    }
    // Comes after the first role is chosen, because the name is drawn for that role's sex.
    drawFirstName();
    listen(true);
}

void MainFigureView::makeParts() {
    const auto& profile = edition::registration();
    _back = CreationArt::bitmap(CreationArt::ART + u"Back");
    if (profile.hasNetTipsBanners) {
        _banner1 = CreationArt::bitmap(CreationArt::ART + u"Back01");
        _banner2 = CreationArt::bitmap(CreationArt::ART + u"Back02");
    }
    _figureBg = std::dynamic_pointer_cast<DisplayObjectContainer>(CreationArt::made(CreationArt::ART + u"MainFigureBg"));
    const std::weak_ptr<MainFigureView> self = sharedAs<MainFigureView>();
    // Made before the portraits, which all receive this one function. It holds the view weakly, as
    // the view owns both the function and the portraits.
    _roleClick = flash::makeFunction(
        [self](std::span<const Value> args) -> Value {
            if (auto view = self.lock()) view->onRoleClick(args.empty() ? Value() : args[0]);
            return {};
        },
        1);
    for (size_t i = 0; i < _heads.size(); ++i) {
        const std::u16string style = kChoose + u"HeadComp" + flash::numberToString(double(i + 1));
        // Position and role id are separate: the style name counts positions from 1, while the
        // role comes from ROLE_BY_POSITION.
        const Value args[] = {Value(ROLE_BY_POSITION[i]), Value(_roleClick)};
        _heads[i] = CreationArt::custom<HeadComp>(style, args);
    }
    _confirmBtn = CreationArt::component<BaseButton>(kChoose + u"ConfirmBtn");
    _shaiziBtn = CreationArt::component<BaseButton>(kChoose + u"ShaiziBtn");
    _nameTxt = CreationArt::component<FilterFrameText>(kChoose + u"ReNameTxt");
    _describeTxt = CreationArt::component<FilterFrameText>(kChoose + u"DescribeTxt");
    _nameBg = CreationArt::made(CreationArt::ART + u"figureNameBg");
}

void MainFigureView::stackParts() {
    const auto add = [this](const std::shared_ptr<DisplayObject>& part) {
        if (part) addChild(part);
    };
    add(_back);
    placeBanners();
    add(_banner1);
    add(_banner2);
    add(_figureBg);
    // The portraits share a row of their own so that selectHead can reorder them without touching
    // the rest of the screen.
    _headRow = flash::create<flash::display::Sprite>();
    _headRow->setX(kRowShift);
    for (const auto& head : _heads)
        if (head) _headRow->addChild(head);
    addChild(_headRow);
    add(_confirmBtn);
    add(_shaiziBtn);
    add(_nameBg);
    add(_nameTxt);
    add(_describeTxt);
}

void MainFigureView::placeBanners() {
    const bool shown = *loading::MaxLoading::showNetTips;
    const double left = _back ? _back->x() : 0, top = _back ? _back->y() : 0;
    // Without the back picture the banners are placed against the fixed view size instead.
    const double width = _back ? _back->width() : VIEW_WIDTH, height = _back ? _back->height() : VIEW_HEIGHT;
    if (_banner1) {
        // Centred over the back picture: a banner 600 wide on a back 1000 wide starts 200 from its
        // left edge. The upper banner keeps 30 from the top, the lower one 30 from the bottom.
        _banner1->setX(left + (width - _banner1->width()) / 2);
        _banner1->setY(top + 30);
        _banner1->setVisible(shown);
    }
    if (_banner2) {
        _banner2->setX(left + (width - _banner2->width()) / 2);
        _banner2->setY(top + height - 30 - _banner2->height());
        _banner2->setVisible(shown);
    }
}

void MainFigureView::drawFirstName() {
    // Hidden until a name has really been drawn, so the dice appears only when the library has
    // something to offer.
    if (_shaiziBtn) _shaiziBtn->setVisible(false);
    if (!_nameTxt) return;
    if (const auto& restrict = edition::registration().nameRestrict) _nameTxt->setRestrict(Value(*restrict));
    putName(manager::NamesLibManager::newName(CreationSteps::getSex(_selectedRole)));
    // An empty names library draws nothing, then or later: the dice stays away.
    if (_shaiziBtn && !_nameTxt->text().empty()) _shaiziBtn->setVisible(true);
}

void MainFigureView::putName(const std::u16string& name) {
    if (!_nameTxt) return;
    _nameTxt->setText(name);
    // Read back from the field, so the guard compares later edits with what the field really
    // holds. A drawn name is not tested against the limit here.
    _guardText = _nameTxt->text();
}

void MainFigureView::listen(bool on) {
    if (on == _listening) return;
    _listening = on;
    if (on) {
        if (_confirmBtn) _confirmBtn->addEventListener(MouseEvent::CLICK, this, &MainFigureView::onConfirm);
        if (_shaiziBtn) _shaiziBtn->addEventListener(MouseEvent::CLICK, this, &MainFigureView::onShaizi);
        if (_nameTxt) {
            _nameTxt->addEventListener(KeyboardEvent::KEY_DOWN, this, &MainFigureView::onNameKeyDown);
            _nameTxt->addEventListener(Event::CHANGE, this, &MainFigureView::onNameChange);
        }
        return;
    }
    if (_confirmBtn) _confirmBtn->removeEventListener(MouseEvent::CLICK, this, &MainFigureView::onConfirm);
    if (_shaiziBtn) _shaiziBtn->removeEventListener(MouseEvent::CLICK, this, &MainFigureView::onShaizi);
    if (_nameTxt) {
        _nameTxt->removeEventListener(KeyboardEvent::KEY_DOWN, this, &MainFigureView::onNameKeyDown);
        _nameTxt->removeEventListener(Event::CHANGE, this, &MainFigureView::onNameChange);
    }
}

void MainFigureView::onRoleClick(const Value& event) {
    // The portrait is taken from the event's current target, the object whose listener is running,
    // and not from whichever child was hit. Anything else gives null, which selectHead ignores.
    const auto e = event.as<Event>();
    selectHead(e ? e->currentTargetAs<HeadComp>() : nullptr);
}

void MainFigureView::selectHead(const std::shared_ptr<HeadComp>& head) {
    if (!head || head == _selected) return;
    // The old portrait shrinks and takes mouse input again before the new one grows, so at most
    // one is selected.
    if (_previous) _previous->setSelected(false);
    head->setSelected(true);
    _previous = _selected = head;
    // The last index is the top of the row, so the enlarged portrait is drawn over its neighbours;
    // with six portraits that is index 5. The parent test is needed because setChildIndex accepts
    // only a child of the row.
    if (_headRow && head->parent() == _headRow.get()) _headRow->setChildIndex(head, _headRow->numChildren() - 1);
    showRole(head->headId);
}

void MainFigureView::showRole(int32_t role) {
    _selectedRole = role;
    if (_body) {
        // The previous figure is disposed first, so the body never shows two roles at once.
        ObjectUtils::disposeAllChildren(_body);
        _figure = CreationArt::bitmap(CreationArt::ART + u"RoleIcon_" + flash::numberToString(role));
        if (_figure) _body->addChild(_figure);
    }
    for (size_t i = 0; i < _titles.size(); ++i) {
        if (!_titles[i]) continue;
        const bool raised = static_cast<int32_t>(i) == classOf(role);
        // Counted from the resting height and not from the current one, so repeated choices do not
        // add up. Role 4 has class 1: the second title goes 40 above its rest and the other two
        // return to theirs.
        _titles[i]->setY(_titleRest[i] - (raised ? kTitleRise : 0));
    }
}

void MainFigureView::onConfirm(MouseEvent&) {
    _steps->loadRegister();
}

void MainFigureView::onShaizi(MouseEvent&) {
    // Also while a create request is out: the request carries the name it was sent with.
    putName(manager::NamesLibManager::newName(CreationSteps::getSex(_selectedRole)));
}

void MainFigureView::onNameKeyDown(KeyboardEvent& event) {
    // The field keeps its keys: neither its containers nor the stage hear them.
    event.stopPropagation();
    // Enter confirms only while the button would, so a key cannot send again during a pending
    // request.
    if (event.keyCode() == kEnter && _confirmEnabled) _steps->loadRegister();
}

void MainFigureView::onNameChange(Event&) {
    if (!_nameTxt) return;
    if (_describeTxt) {
        _describeTxt->setFrame(kNormalFrame);
        _describeTxt->setText(manager::LanguageMgr::GetTranslation(kHint));
    }
    // An edit that takes the name past its limit is undone; one that leaves a drawn name that is
    // over it no longer than it was goes through, so that such a name can be shortened.
    const int32_t length = checkStringLength(_nameTxt->text());
    // From a drawn name of 15 bytes, deleting one letter leaves 14, which is over 12 but shorter
    // than before, so it stays and becomes the new guard. Typing the letter again makes 15, more
    // than 14, and is undone.
    if (length > MAX_LENGTH && length > checkStringLength(_guardText)) _nameTxt->setText(_guardText);
    _guardText = _nameTxt->text();
}

std::u16string MainFigureView::nameText() const {
    return _nameTxt ? _nameTxt->text() : std::u16string();
}

void MainFigureView::showMessage(const std::u16string& text) {
    if (!_describeTxt) return;
    _describeTxt->setFrame(kErrorFrame);
    _describeTxt->setText(text);
}

// The flag is kept apart from the button, so the Enter key obeys it even when there is no button.
void MainFigureView::setConfirmEnabled(bool value) {
    _confirmEnabled = value;
    if (_confirmBtn) _confirmBtn->setEnable(value);
}

// Stops clicks on portraits, dice and button alike. The keyboard still reaches the name field
// until handedOff, but a confirm from there is refused by the state of the steps.
void MainFigureView::characterCreated() {
    setMouseEnabled(false);
    setMouseChildren(false);
}

void MainFigureView::handedOff() {
    if (_confirmBtn) _confirmBtn->setVisible(false);
    // No further key reaches the name field.
    if (auto stage = com::jostrel::toplevel::StageReferance::stage()) stage->setFocus(nullptr);
}

void MainFigureView::dispose() {
    // Listeners come off while the parts they hang on still exist.
    listen(false);
    // Silenced before any part is released, so a late reply cannot write to a screen that is being
    // taken down.
    if (_steps) _steps->dispose();
    const auto release = [](auto& part) { ObjectUtils::disposeObject(Value(std::exchange(part, nullptr))); };
    // The figure clip and the name backdrop: every nested clip stopped and released, where the edition does so.
    const auto releaseArt = [&release](auto& part) {
        if (!edition::registration().deepReleasesArtClips) return release(part);
        ObjectUtils::disposeViolentMc(std::dynamic_pointer_cast<DisplayObjectContainer>(std::exchange(part, nullptr)));
    };
    release(_back);
    release(_banner1);
    release(_banner2);
    releaseArt(_figureBg);
    release(_confirmBtn);
    // The row goes before the portraits in it; _heads still holds its own references, so each
    // portrait can be disposed in the loop that follows.
    release(_headRow);
    for (auto& head : _heads) release(head);
    release(_shaiziBtn);
    release(_nameTxt);
    release(_describeTxt);
    releaseArt(_nameBg);
    // Clears whatever children are still attached after the named parts have gone.
    ObjectUtils::disposeAllChildren(sharedAs<DisplayObjectContainer>());
    _titles = {};
    _body = nullptr;
    _figure = nullptr;
    // Both pointers share ownership of the last chosen portrait, so they must be dropped for it to
    // be freed.
    _selected = _previous = nullptr;
    _roleClick = nullptr;
    _userInfo = nullptr;
    _complete = nullptr;
    _steps = nullptr;
    if (auto* p = parent()) p->removeChild(sharedAs<DisplayObject>());
}

}  // namespace register_
