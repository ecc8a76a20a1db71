/*
 * Checks how a Frame window answers Enter, Escape and its close button, and how it handles focus,
 * title, resizing, dragging and disposal. Windows are either created bare and given properties in
 * a batch, or made from a style, then put on the stage and driven by simulated input. Listeners
 * collect the response codes while counting functions stand in for the sounds. Those sound
 * functions and the open count belong to Frame itself, not to one window, so they are shared by
 * the windows of a test. Tests that depend on the edition build a screen of their own for each
 * one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "com/jostrel/events/ComponentEvent.h"
#include "com/jostrel/events/FrameEvent.h"
#include "com/jostrel/ui/controls/BaseButton.h"
#include "com/jostrel/toplevel/StageReferance.h"
#include "com/jostrel/ui/controls/Frame.h"
#include "com/jostrel/utils/ClassUtils.h"
#include "com/jostrel/ui/text/FilterFrameText.h"
#include "flash/core/Error.h"
#include "flash/core/Function.h"
#include "flash/core/Utf8.h"
#include "flash/display/Sprite.h"
#include "flash/events/KeyboardEvent.h"
#include "preloader/com/jostrel/ui/ControlsScreen.h"

using com::jostrel::events::ComponentEvent;
using com::jostrel::events::FrameEvent;
using com::jostrel::toplevel::StageReferance;
using com::jostrel::ui::controls::BaseButton;
using com::jostrel::ui::controls::Frame;
using com::jostrel::ui::text::FilterFrameText;
using controls_test::ControlsScreen;
using edition::EditionId;
using flash::Value;

namespace {

// Every response a window sends, in order.
std::shared_ptr<std::vector<int32_t>> responses(Frame& window) {
    // The listener holds its own share of the vector, so the codes stay valid after this function
    // returns. The cast relies on RESPONSE being sent with a FrameEvent.
    auto codes = std::make_shared<std::vector<int32_t>>();
    window.addEventListener(FrameEvent::RESPONSE, [codes](flash::events::Event& e) {
        codes->push_back(static_cast<FrameEvent&>(e).responseCode);
    });
    return codes;
}

// Makes a function that ignores its arguments and adds one to the count at each call. It shares
// ownership of the count, because Frame may hold on to the function longer than the test's locals
// live.
std::shared_ptr<flash::Function> counter(std::shared_ptr<int> count) {
    return flash::makeFunction([count](std::span<const Value>) -> Value {
        ++*count;
        return {};
    });
}

// A 300 by 200 window on the stage that answers both keys.
std::shared_ptr<Frame> keyedWindow(ControlsScreen& screen) {
    auto window = flash::create<Frame>();
    window->beginChanges();
    window->setWidth(300);
    window->setHeight(200);
    window->setEscEnable(true);
    window->setEnterEnable(true);
    window->commitChanges();
    // Put on the stage last, with both keys already enabled, because arrival is the moment the
    // window takes the focus.
    screen.stage->addChild(window);
    return window;
}

std::shared_ptr<FilterFrameText> inputField(bool multiline) {
    auto field = flash::create<FilterFrameText>();
    field->setType(u"input");
    field->setMultiline(multiline);
    return field;
}

class FrameTest : public ::testing::Test {
protected:
    ControlsScreen screen;
};

TEST_F(FrameTest, EscapeAnswersOnlyWithTheFocusInside) {
    auto window = keyedWindow(screen);
    auto codes = responses(*window);
    int later = 0;
    // Registered on the same window after its own key handling, so it counts just the keys which
    // that handling lets through.
    window->addEventListener(flash::events::KeyboardEvent::KEY_DOWN, [&](flash::events::Event&) { ++later; });
    auto closes = std::make_shared<int>(0);
    Frame::setCloseSoundFunc(counter(closes));
    EXPECT_EQ(screen.stage->focus(), window);  // taken when it came onto the stage
    screen.input.key(27);
    EXPECT_EQ(*codes, std::vector<int32_t>{FrameEvent::ESC_CLICK});
    EXPECT_EQ(later, 0);  // the key went no further
    EXPECT_EQ(*closes, 1);
    EXPECT_TRUE(window->stage() && window->visible());  // a response never closes the window

    auto outside = flash::create<flash::display::Sprite>();
    screen.stage->addChild(outside);
    screen.stage->setFocus(outside);
    screen.input.key(27);
    EXPECT_EQ(codes->size(), 1u);

    // Inside its content counts as inside.
    auto inner = flash::create<flash::display::Sprite>();
    // The focus is now on a sprite within the content and not on the window itself, yet Enter must
    // still be answered.
    window->addToContent(inner);
    screen.stage->setFocus(inner);
    screen.input.key(13);
    EXPECT_EQ(codes->back(), FrameEvent::ENTER_CLICK);

    // The focus is still inside, so the switch alone silences both keys and the count stays at
    // two, one Escape and one Enter.
    StageReferance::setKeyBoardEnable(false);
    screen.input.key(27);
    screen.input.key(13);
    EXPECT_EQ(codes->size(), 2u);
}

TEST(FrameEditions, EnterInInputFields) {
    // The editions differ in single-line fields alone: in PortugueseA Enter there sends a
    // response, in EnglishB it does not. In a multiline field neither edition answers.
    struct Case {
        EditionId id;
        bool singleLineAnswers;
    };
    for (const auto& c : std::vector<Case>{{EditionId::PortugueseA, true}, {EditionId::EnglishB, false}}) {
        ControlsScreen editionScreen(edition::Editions::get(c.id));
        auto window = keyedWindow(editionScreen);
        auto codes = responses(*window);
        auto submits = std::make_shared<int>(0);
        Frame::setSubmitSoundFunc(counter(submits));
        auto single = inputField(false), multi = inputField(true);
        window->addToContent(single);
        window->addToContent(multi);
        editionScreen.stage->setFocus(single);
        editionScreen.input.key(13);
        EXPECT_EQ(codes->size(), c.singleLineAnswers ? 1u : 0u) << static_cast<int>(c.id);
        editionScreen.stage->setFocus(multi);
        // For PortugueseA the count stays at the 1 gained from the single-line field; for EnglishB
        // it stays at 0. The submit sound has played twice in both.
        editionScreen.input.key(13);
        EXPECT_EQ(codes->size(), c.singleLineAnswers ? 1u : 0u) << static_cast<int>(c.id);
        EXPECT_EQ(*submits, 2);  // the sound comes first, whatever follows
    }
}

TEST_F(FrameTest, TheCloseButtonSendsResponseZero) {
    auto window = screen.make<Frame>(u"dialog.window");
    screen.stage->addChild(window);
    auto codes = responses(*window);
    auto closes = std::make_shared<int>(0);
    Frame::setCloseSoundFunc(counter(closes));
    auto close = window->closeButton();
    ASSERT_TRUE(close);
    // Width 380, less the button's 26 and a margin of 10, gives 344. The window was never moved
    // from the origin, so these positions also serve as stage positions for the tap below.
    EXPECT_EQ(close->x(), 380 - 26 - 10);
    EXPECT_EQ(close->y(), 10);
    screen.input.tap(close->x() + 13, close->y() + 13);
    EXPECT_EQ(*codes, std::vector<int32_t>{FrameEvent::CLOSE_CLICK});
    EXPECT_EQ(*closes, 1);
}

TEST_F(FrameTest, CloseButtonEnableWaitsForItsNextSetting) {
    auto window = flash::create<Frame>();
    // No close button exists yet, so the setting has nothing to act on, and the button made by the
    // next line starts enabled. Giving the same value again must still take effect and not be
    // skipped as unchanged.
    window->setCloseButtonEnable(false);
    window->setClosestyle(u"dialog.close");
    EXPECT_TRUE(window->closeButton()->enable());
    window->setCloseButtonEnable(false);
    EXPECT_FALSE(window->closeButton()->enable());

    screen.addStyles(
        u"<style name='both'><components><component stylename='grey' classname='com.jostrel.ui.controls.Frame'"
        u" closestyle='dialog.close' closeButtonEnable='false'/></components></style>");
    EXPECT_FALSE(screen.make<Frame>(u"grey")->closeButton()->enable());
}

TEST_F(FrameTest, TitleTextGoesIntoTheTitleField) {
    auto window = screen.make<Frame>(u"dialog.window");
    auto title = std::dynamic_pointer_cast<FilterFrameText>(window->title());
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text(), u"Aviso");
    // The title's width is cut to a whole number before halving: a title 61.6 wide counts as 61
    // and starts at 159.5, so the expected value may end in a half.
    EXPECT_EQ(title->x(), (380 - static_cast<int32_t>(title->width())) / 2.0);  // centred across
    EXPECT_EQ(title->y(), 12);
    window->setTitleText(u"Atenção");
    EXPECT_EQ(title->text(), u"Atenção");
    // A new field alone gets neither the title nor a place.
    auto fresh = flash::create<FilterFrameText>();
    window->setTitle(fresh);
    EXPECT_EQ(fresh->text(), u"");
    EXPECT_EQ(fresh->y(), 0);
}

TEST_F(FrameTest, ASizeChangeMovesTheCloseButtonOnlyWithABackground) {
    auto bare = flash::create<Frame>();
    bare->beginChanges();
    bare->setWidth(300);
    bare->setClosestyle(u"dialog.close");
    bare->setCloseInnerRectString(u"26,10,10,26,14");
    bare->commitChanges();
    // 300 - 26 - 10 = 264. Without a background the later width of 400 leaves it there, while the
    // styled window below moves its button to 400 - 26 - 10 = 364.
    EXPECT_EQ(bare->closeButton()->x(), 264);
    bare->setWidth(400);
    EXPECT_EQ(bare->closeButton()->x(), 264);

    auto styled = screen.make<Frame>(u"dialog.window");
    styled->setWidth(400);
    EXPECT_EQ(styled->closeButton()->x(), 364);
    EXPECT_EQ(styled->backgound()->width(), 400);
}

TEST(FrameEditions, TheOpenCount) {
    for (const auto* e : {&edition::Editions::base(), &edition::Editions::get(EditionId::EnglishB)}) {
        ControlsScreen editionScreen(*e);
        // Two windows are needed to tell a count from a plain flag: after one is disposed the
        // other must still keep the state open.
        auto a = keyedWindow(editionScreen), b = keyedWindow(editionScreen);
        a->dispose();
        EXPECT_TRUE(Frame::hasOpenFrame());
        editionScreen.stage->removeChild(b);
        b->dispose();
        // Taken off the stage first: the base edition's count stays raised.
        EXPECT_EQ(Frame::hasOpenFrame(), e->id == EditionId::PortugueseA) << flash::toUtf8(e->code);
        // The second call shows that the count stops at zero. Had it dropped to -1, the single
        // raise below would only bring it back to 0 and no window would seem open.
        Frame::setHasOpenFrame(false);
        Frame::setHasOpenFrame(false);
        EXPECT_FALSE(Frame::hasOpenFrame());
        Frame::setHasOpenFrame(true);
        EXPECT_TRUE(Frame::hasOpenFrame());
    }
}

TEST_F(FrameTest, TheFocusOnArrivalOnPressesAndAtDisposal) {
    // A player typing into the framework's input field keeps the focus.
    auto typing = inputField(false);
    screen.stage->addChild(typing);
    screen.stage->setFocus(typing);
    // Its arrival on the stage is all that matters here, so the returned pointer is dropped.
    keyedWindow(screen);
    EXPECT_EQ(screen.stage->focus(), typing);
    // A press inside gives the focus to what was pressed.
    auto window = screen.make<Frame>(u"dialog.window");
    screen.stage->addChild(window);
    screen.input.press(window->closeButton()->x() + 13, window->closeButton()->y() + 13);
    EXPECT_EQ(screen.stage->focus(), window->closeButton());
    // The focus rests on the close button, a part of the window, and disposal has to leave the
    // stage without any.
    window->dispose();
    EXPECT_FALSE(screen.stage->focus());
}

TEST_F(FrameTest, DisposeFreesItsPartsAndItsContentUnlessToldNotTo) {
    auto window = screen.make<Frame>(u"dialog.window");
    auto kept = screen.make<BaseButton>(u"dialog.close");
    auto gone = screen.make<BaseButton>(u"dialog.close");
    // Fetched before disposal so that its parent can still be checked afterwards; the container
    // further down is held for the same reason.
    auto back = window->backgound();
    window->addToContent(gone);
    window->dispose();
    EXPECT_TRUE(gone->isDie);
    EXPECT_FALSE(back->parent());

    auto keeper = screen.make<Frame>(u"dialog.window");
    keeper->setDisposeChildren(false);
    keeper->addToContent(kept);
    auto container = keeper->container();
    keeper->dispose();
    EXPECT_FALSE(kept->isDie);
    // The spared button remains a child of the container, and it is the container that is detached
    // from the window.
    EXPECT_EQ(kept->parent(), container.get());
    EXPECT_FALSE(container->parent());
}

TEST_F(FrameTest, DraggingEndsWithFrameMoveCompleteUnlessDisposed) {
    auto window = screen.make<Frame>(u"dialog.window");
    screen.stage->addChild(window);
    window->move(100, 100);
    int completes = 0;
    double endX = 0;
    window->addEventListener(ComponentEvent::FRAME_MOVE_COMPLETE, [&](flash::events::Event&) {
        ++completes;
        // Read inside the listener to show that the window is already in its final place when the
        // event is sent.
        endX = window->x();
    });
    // The grip is 50 across and 10 down inside the window at (100, 100). The pointer travels 100
    // across and 50 down, which takes the window to (200, 150).
    screen.input.drag(150, 110, 250, 160);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(window->x(), 200);
    EXPECT_EQ(window->y(), 150);
    EXPECT_EQ(endX, 200);
    // Below the title bar nothing drags.
    screen.input.drag(300, 300, 350, 350);
    EXPECT_EQ(window->x(), 200);

    // Takes the title bar again at (50, 10) inside the window and disposes it in mid-drag. The
    // move and release that follow must find no drag to finish, so the count stays at 1.
    screen.input.press(250, 160);
    screen.input.moveTo(260, 170);
    window->dispose();
    screen.input.moveTo(300, 200);
    screen.input.release(300, 200);
    EXPECT_EQ(completes, 1);
}

TEST(FrameEditions, TheOlderPortugueseEditionHasNoWindow) {
    // The screen is not used directly; making it puts its edition in force for the lookup by class
    // name, which then has to throw.
    ControlsScreen older(edition::Editions::get(EditionId::PortugueseB));
    EXPECT_THROW(com::jostrel::utils::ClassUtils::CreatInstance(Frame::CLASS_NAME), flash::ReferenceError);
}

}  // namespace
