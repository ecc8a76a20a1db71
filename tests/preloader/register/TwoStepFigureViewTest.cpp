// The two-step creation screen against the stand-in art and texts: its construction on a seeded
// random, the forward and back change on the virtual clock, controls that act during their step's
// own hide, the length guard, Enter, the success chain's looks, disposal in the middle of a change,
// and the by-name class that picks the edition's design.
#include "register/TwoStepFigureView.h"

#include <gtest/gtest.h>

#include <set>

#include "com/jostrel/ui/ComponentFactory.h"
#include "com/jostrel/ui/ComponentModel.h"
#include "com/jostrel/ui/controls/IconButton.h"
#include "com/jostrel/ui/text/FilterFrameText.h"
#include "com/jostrel/utils/ClassUtils.h"
#include "edition/Editions.h"
#include "flash/core/Error.h"
#include "flash/core/Math.h"
#include "flash/display/MovieClip.h"
#include "flash/filters/BlurFilter.h"
#include "flash/tween/Tween.h"
#include "flash/xml/XML.h"
#include "preloader/register/CreationFixture.h"
#include "register/ChooseView.h"
#include "register/InputNameView.h"
#include "register/MainFigureView.h"
#include "register/RoleInfoView.h"
#include "register/RoleItem.h"

using creation_test::CreationFixture;
using creation_test::kCreatePath;
using creation_test::text;
using edition::EditionId;
using flash::display::DisplayObject;
using register_::CreationSteps;
using register_::TwoStepFigureView;

namespace {

const char16_t* const kHint = u"noviceII.node.AddUserNameFrame.describt01";
const char16_t* const kShort = u"noviceII.node.AddUserNameFrame.describt03";
const char16_t* const kLengthHint = u"noviceII.node.AddUserNameFrame.describt09";

struct Screen {
    explicit Screen(EditionId id = EditionId::PortugueseB) : f(id) {
        f.loadArt();
        f.registerStyles();
    }
    std::shared_ptr<TwoStepFigureView> open(uint64_t seed = 1) {
        flash::Math::seedRandom(seed);
        view = f.makeTwoStepView();
        return view;
    }
    std::shared_ptr<DisplayObject> choose() const { return view->chooseView(); }
    std::shared_ptr<DisplayObject> input() const { return view->inputNameView(); }
    void forward() {
        f.tapOn(view->chooseView()->confirmBtn());
        f.advance(900);
    }
    std::u16string nameField() const { return view->inputNameView()->inputTxt()->text(); }
    size_t sent() const { return f.server->requests().of(kCreatePath).size(); }

    CreationFixture f;
    std::shared_ptr<TwoStepFigureView> view;
};

// The blur filter's amounts, or 0 and 0 without one.
std::pair<double, double> blurOf(const DisplayObject& object) {
    for (const auto& filter : object.activeFilters())
        if (auto* blur = dynamic_cast<const flash::filters::BlurFilter*>(filter.get())) return {blur->blurX, blur->blurY};
    return {0, 0};
}

int selectedSlots(const register_::ChooseView& choose) {
    int selected = 0;
    for (const auto& slot : choose.roleList()) selected += slot->select()->alpha() == 1 && slot->mask()->alpha() == 0;
    return selected;
}

}  // namespace

TEST(TwoStepFigureView, ConstructionSelectsAnEvenRoleShowsItsFigureAndHidesTheNameStep) {
    std::set<int32_t> roles;
    for (uint64_t seed = 1; seed <= 30; ++seed) {
        Screen s;
        auto view = s.open(seed);
        const int32_t role = view->selectedRole();
        roles.insert(role);
        EXPECT_EQ(role % 2, 0) << seed;
        EXPECT_EQ(view->infoView()->shownRole(), role);
        EXPECT_EQ(view->infoView()->oldFigure(), nullptr);  // nothing before the first selection
        ASSERT_NE(view->infoView()->newFigure(), nullptr);
        EXPECT_FALSE(view->inputNameView()->visible());
        EXPECT_TRUE(view->chooseView()->visible());
        EXPECT_EQ(view->chooseView()->x(), TwoStepFigureView::CHOOSE_X);
        EXPECT_EQ(view->inputNameView()->y(), TwoStepFigureView::INPUT_Y);
        EXPECT_EQ(view->inputNameView()->alertTxt()->text(), text(kHint));
        s.f.advance(500);
        EXPECT_EQ(selectedSlots(*view->chooseView()), 1) << seed;
        EXPECT_TRUE(s.f.uncaught.empty());
    }
    EXPECT_EQ(roles, (std::set<int32_t>{2, 4, 6}));
}

TEST(TwoStepFigureView, TheForwardAndBackChangeOnTheClock) {
    Screen s;
    auto view = s.open();
    s.f.advance(500);
    const int32_t role = view->selectedRole();
    auto choose = s.choose();
    auto input = s.input();
    s.f.tapOn(view->chooseView()->confirmBtn());
    // Blurred and faded in place after the first 0.3 s, still visible.
    s.f.advance(310);
    EXPECT_NEAR(blurOf(*choose).first, 25, 0.5);
    EXPECT_NEAR(blurOf(*choose).second, 5, 0.5);
    EXPECT_NEAR(choose->alpha(), 0.2, 0.01);
    EXPECT_EQ(choose->x(), TwoStepFigureView::CHOOSE_X);
    EXPECT_TRUE(choose->visible());
    // On its way off and shrinking.
    s.f.advance(150);
    EXPECT_GT(choose->x(), TwoStepFigureView::CHOOSE_X);
    EXPECT_LT(choose->scaleX(), 1);
    EXPECT_GT(blurOf(*choose).first, 25);
    EXPECT_TRUE(choose->visible());
    EXPECT_FALSE(input->visible());
    // Gone from 0.6 s on, at its far place.
    s.f.advance(160);
    EXPECT_FALSE(choose->visible());
    EXPECT_EQ(choose->x(), 1000);
    EXPECT_EQ(choose->y(), 20);
    EXPECT_NEAR(choose->scaleY(), 0.3, 1e-9);
    EXPECT_EQ(blurOf(*choose), (std::pair<double, double>{171, 28}));
    EXPECT_FALSE(input->visible());
    // The name step at 0.8 s (on the first frame after it), in place, whole and sharp, with the
    // focus in its field.
    s.f.advance(180);
    EXPECT_FALSE(input->visible());
    s.f.advance(50);
    EXPECT_TRUE(input->visible());
    EXPECT_EQ(input->x(), TwoStepFigureView::INPUT_X);
    EXPECT_EQ(input->y(), TwoStepFigureView::INPUT_Y);
    EXPECT_EQ(input->scaleX(), 1);
    EXPECT_EQ(input->alpha(), 1);
    EXPECT_EQ(blurOf(*input), (std::pair<double, double>{0, 0}));
    EXPECT_EQ(s.f.stage->focus(), view->inputNameView()->inputTxt());

    s.f.input->type(u"Kor");
    s.f.input->key(13);
    const std::u16string alert = view->inputNameView()->alertTxt()->text();
    ASSERT_EQ(alert, text(kShort) + text(kLengthHint));
    s.f.tapOn(view->inputNameView()->backBtn());
    s.f.advance(700);
    EXPECT_FALSE(input->visible());
    EXPECT_FALSE(choose->visible());
    s.f.advance(150);
    EXPECT_TRUE(choose->visible());
    EXPECT_EQ(choose->x(), TwoStepFigureView::CHOOSE_X);
    EXPECT_EQ(choose->y(), TwoStepFigureView::CHOOSE_Y);
    EXPECT_EQ(choose->scaleX(), 1);
    EXPECT_EQ(choose->alpha(), 1);
    EXPECT_EQ(blurOf(*choose), (std::pair<double, double>{0, 0}));
    // Neither the selection, nor the figure, nor the name, nor the alert changed.
    EXPECT_EQ(view->selectedRole(), role);
    EXPECT_EQ(view->infoView()->shownRole(), role);
    EXPECT_EQ(s.nameField(), u"Kor");
    EXPECT_EQ(view->inputNameView()->alertTxt()->text(), alert);
    EXPECT_TRUE(s.f.uncaught.empty());
}

TEST(TwoStepFigureView, AStepsControlsActDuringItsOwnHideAndASecondConfirmStartsTheHideAgain) {
    Screen s;
    auto view = s.open();
    s.f.advance(500);
    const int32_t role = view->selectedRole();
    auto choose = s.choose();
    s.f.tapOn(view->chooseView()->confirmBtn());
    s.f.advance(200);
    // During the hide the slots still choose, and a second confirm starts the hide over.
    const auto other = view->chooseView()->roleList()[role == 1 ? 2 : 0];
    const auto card = other->getBounds(s.f.stage);
    s.f.input->tap(card->x + 50, card->y + 110);
    EXPECT_EQ(view->selectedRole(), other->index);
    s.f.tapOn(view->chooseView()->confirmBtn());
    s.f.advance(450);  // 0.65 s after the first confirm, 0.45 s after the second
    EXPECT_TRUE(choose->visible());
    s.f.advance(200);
    EXPECT_FALSE(choose->visible());
    EXPECT_FALSE(s.input()->visible());
    s.f.advance(200);
    ASSERT_TRUE(s.input()->visible());

    // The name step's enter button still starts the check after its own hide has begun.
    s.f.input->type(u"Koramar");
    s.f.tapOn(view->inputNameView()->backBtn());
    s.f.advance(100);
    ASSERT_TRUE(s.input()->visible());
    s.f.tapOn(view->inputNameView()->enterGame());
    EXPECT_EQ(view->state(), CreationSteps::State::Pending);
    ASSERT_TRUE(s.f.runUntil([&] { return view->state() == CreationSteps::State::HandedOff; }));
    EXPECT_EQ(s.sent(), 1u);
    EXPECT_EQ(s.f.server->requests().of(kCreatePath)[0].field("nickname"), "Koramar");
    s.f.advance(800);
    EXPECT_TRUE(choose->visible()) << "the way back went on beside the request";
}

TEST(TwoStepFigureView, TheGuardKeepsTheTrimmedNameWithinTwelveBytes) {
    Screen s;
    auto view = s.open();
    s.forward();
    auto field = view->inputNameView()->inputTxt();
    s.f.input->paste(u"abcdefghijklmn");  // nothing accepted yet: back to empty
    EXPECT_EQ(s.nameField(), u"");
    s.f.input->type(u"abcdefghijkl");
    s.f.input->type(u"m");
    EXPECT_EQ(s.nameField(), u"abcdefghijkl");
    for (int i = 0; i < 3; ++i) s.f.input->type(u"z");
    EXPECT_EQ(s.nameField(), u"abcdefghijkl");
    s.f.input->key(8);
    s.f.input->type(u"ç");  // 11 + 2 bytes
    EXPECT_EQ(s.nameField(), u"abcdefghijk");
    // Blanks do not count, and an accepted change keeps them as typed; Enter is no edit.
    s.f.input->key(35);
    s.f.input->paste(u"\t");
    EXPECT_EQ(s.nameField(), u"abcdefghijk\t");
    const std::u16string alert = view->inputNameView()->alertTxt()->text();
    s.f.input->type(u"x");
    EXPECT_EQ(view->inputNameView()->alertTxt()->text(), alert);  // the guard never writes the alert line
}

TEST(TwoStepFigureView, EnterStartsTheCheckOnlyWhileTheEnterButtonIsOn) {
    Screen s;
    auto view = s.open();
    s.forward();
    s.f.server->scriptRoute(kCreatePath, {gameserver::ScriptedAnswer::withFault(gameserver::Fault::delayed(std::chrono::milliseconds(400)))});
    s.f.input->type(u"Koramar");
    s.f.input->key(65);  // another key's release checks nothing
    EXPECT_EQ(view->state(), CreationSteps::State::Editing);
    s.f.input->key(13);
    EXPECT_EQ(view->state(), CreationSteps::State::Pending);
    EXPECT_FALSE(view->inputNameView()->enterGame()->enable());
    s.f.input->key(13);  // disabled: no second request
    s.f.tapOn(view->inputNameView()->enterGame());
    // The back button stays usable while the request runs, and its reply acts on the name step.
    s.f.tapOn(view->inputNameView()->backBtn());
    ASSERT_TRUE(s.f.runUntil([&] { return s.f.completions == 1; }));
    EXPECT_EQ(s.sent(), 1u);
    EXPECT_EQ(s.f.server->requests().of(kCreatePath)[0].field("nickname"), "Koramar");
    // Handed off: only the name step's background clip is left of it, and Enter does nothing.
    const auto& step = *view->inputNameView();
    EXPECT_TRUE(step.back()->visible());
    for (const auto* part : {step.roleNameImg().get(), step.inputBack().get(), static_cast<DisplayObject*>(step.inputTxt().get()),
                             static_cast<DisplayObject*>(step.alertTxt().get()), static_cast<DisplayObject*>(step.enterGame().get()),
                             static_cast<DisplayObject*>(step.backBtn().get())})
        EXPECT_FALSE(part->visible());
    EXPECT_FALSE(step.backBtn()->enable());
    s.f.input->key(13);
    s.f.advance(500);
    EXPECT_EQ(s.sent(), 1u);
    EXPECT_EQ(s.f.completions, 1);
}

TEST(TwoStepFigureView, WithoutTheEnterButtonEnterStillCreatesAndTheHandOffLeavesTheFocus) {
    Screen s;
    // The enter button's style names a class the art lacks: the name step is built without it.
    com::jostrel::ui::ComponentFactory::Instance()->model()->getComonentStyle(u"mainloadingii.register.EnterBtn")
        ->setAttribute(u"classname", u"no.such.Button");
    auto view = s.open();
    ASSERT_FALSE(view->inputNameView()->enterGame());
    s.forward();
    s.f.input->type(u"Koramar");
    s.f.input->key(13);
    ASSERT_TRUE(s.f.runUntil([&] { return view->state() == CreationSteps::State::HandedOff; }));
    EXPECT_EQ(s.sent(), 1u);
    EXPECT_EQ(s.f.completions, 1);
    // Only the one-page screen clears the focus when it hands off.
    EXPECT_EQ(s.f.stage->focus(), view->inputNameView()->inputTxt());
    EXPECT_TRUE(s.f.uncaught.empty()) << s.f.uncaught.front();
}

TEST(TwoStepFigureView, DisposalInTheMiddleOfAChangeStopsItsTweensAndCallbacks) {
    for (const double at : {150.0, 450.0, 700.0}) {
        Screen s;
        auto view = s.open();
        s.f.advance(100);  // the first selection's fades are running too
        auto choose = s.choose();
        auto input = s.input();
        auto slot = view->currentSelectRole();
        s.f.tapOn(view->chooseView()->confirmBtn());
        s.f.advance(at);
        view->dispose();
        EXPECT_FALSE(flash::tween::Tween::isTweening(choose.get())) << at;
        EXPECT_FALSE(flash::tween::Tween::isTweening(input.get())) << at;
        const bool inputVisible = input->visible(), chooseVisible = choose->visible();
        const double chooseX = choose->x();
        s.f.advance(1500);
        EXPECT_EQ(input->visible(), inputVisible) << at;
        EXPECT_EQ(choose->visible(), chooseVisible) << at;
        EXPECT_EQ(choose->x(), chooseX) << at;
        EXPECT_EQ(view->parent(), nullptr);
        EXPECT_EQ(view->numChildren(), 0);
        EXPECT_TRUE(s.f.uncaught.empty()) << s.f.uncaught.front();
    }
}

TEST(TwoStepFigureView, TheClassByNameMakesTheEditionsDesign) {
    for (EditionId id : {EditionId::PortugueseA, EditionId::PortugueseB, EditionId::EnglishB2}) {
        CreationFixture f(id);
        f.loadArt();
        f.registerStyles();
        const flash::Value args[] = {flash::Value(f.record), flash::Value()};
        auto made = com::jostrel::utils::ClassUtils::CreatInstance(u"register.MainFigureView", args);
        const bool twoStep = edition::Editions::get(id).lineage == edition::Lineage::B;
        EXPECT_EQ(std::dynamic_pointer_cast<TwoStepFigureView>(made) != nullptr, twoStep);
        EXPECT_EQ(std::dynamic_pointer_cast<register_::MainFigureView>(made) != nullptr, !twoStep);
        EXPECT_EQ(made->className(), u"register.MainFigureView");
        if (twoStep)
            EXPECT_THROW(made->getProperty(u"viewRectangle"), flash::ReferenceError);
        else
            EXPECT_TRUE(made->getProperty(u"viewRectangle").isObject());
        made->callProperty(u"dispose");
    }
}
