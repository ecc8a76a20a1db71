/*
 * Checks a styled button through both real pointer input and events dispatched straight to it.
 * Most tests build a button from the style sheet below, put it on the stage at (100, 100), drive
 * the pointer and the player's clock, and then read its state, position or click counts. Time
 * passes through the player's advance, so the hold and click delays are tested without waiting.
 * The last test leaves the shared fixture and builds a screen for each edition, because the older
 * button lacks some members and reacts differently when disabled.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "com/jostrel/ui/ComponentSetting.h"
#include "com/jostrel/ui/controls/BaseButton.h"
#include "flash/core/Function.h"
#include "flash/core/Utf8.h"
#include "flash/display/Bitmap.h"
#include "flash/display/BitmapData.h"
#include "flash/display/MovieClip.h"
#include "flash/display/Sprite.h"
#include "flash/events/MouseEvent.h"
#include "preloader/com/jostrel/ui/ControlsScreen.h"

using com::jostrel::ui::ComponentSetting;
using com::jostrel::ui::controls::BaseButton;
using controls_test::ControlsScreen;
using edition::EditionId;
using flash::Value;
using flash::events::MouseEvent;

namespace {

// Each style turns on one feature for its test. The four filterString entries stand for states 1
// to 4, "null" meaning no filter, and "hold" turns the displacement off so that the button stays
// still while it repeats.
const char16_t* const kStyles =
    u"<style name='buttonTest'><components>"
    u"<component stylename='close' classname='com.jostrel.ui.controls.BaseButton' backStyle='standin.art.CloseBack'"
    u" filterString='null,core.LightFilter,core.DarkFilter,core.GrayFilter'/>"
    u"<component stylename='hold' classname='com.jostrel.ui.controls.BaseButton' backStyle='standin.art.CloseBack'"
    u" pressEnable='true' displacement='false'/>"
    u"<component stylename='round' classname='com.jostrel.ui.controls.BaseButton' backStyle='standin.art.RoundBack'"
    u" transparentEnable='true'/>"
    u"<component stylename='locked' classname='com.jostrel.ui.controls.BaseButton' backStyle='standin.art.CloseBack'"
    u" lockStyle='standin.art.LockIcon'/>"
    u"<component stylename='halfSized' classname='com.jostrel.ui.controls.BaseButton' backStyle='standin.art.StarIcon'"
    u" width='50'/>"
    u"</components></style>";

// GoogleTest builds a new fixture for each test, so each starts with its own screen and with the
// styles already added.
class BaseButtonTest : public ::testing::Test {
protected:
    void SetUp() override { screen.addStyles(kStyles); }

    // A styled button on the stage at (100, 100).
    std::shared_ptr<BaseButton> button(const std::u16string& style) {
        auto made = screen.make<BaseButton>(style);
        made->move(100, 100);
        screen.stage->addChild(made);
        return made;
    }
    // Meant for buttons with a MovieClip background, such as "close"; the cast gives null for
    // another kind, such as a Bitmap.
    int32_t backFrame(const BaseButton& b) {
        return std::dynamic_pointer_cast<flash::display::MovieClip>(b.backgound())->currentFrame();
    }
    // Counts the caller's clicks.
    std::shared_ptr<int> countClicks(BaseButton& b) {
        // The count is shared with the listener, so it stays valid for as long as either the test
        // or the button holds it.
        auto count = std::make_shared<int>(0);
        b.addEventListener(MouseEvent::CLICK, [count](flash::events::Event&) { ++*count; });
        return count;
    }
    // Makes a new Function object at each call, even for the same counter, so two calls never give
    // the same handle.
    std::shared_ptr<flash::Function> handle(std::shared_ptr<int> count) {
        return flash::makeFunction([count](std::span<const Value>) -> Value {
            ++*count;
            return {};
        });
    }

    ControlsScreen screen;
};

TEST_F(BaseButtonTest, HoldRepeatSendsChangeAtThePressThenFrom600MsEvery100) {
    struct Case {
        const char* what;
        double holdMs;
        bool leave;  // the pointer moves off the button at 650 ms
        std::vector<double> expected;
    };
    // The press itself sends the change at 0. A release at 550 comes before the first repeat at
    // 600, and leaving at 650 stops the one due at 700, although the mouse button stays down until
    // 850.
    for (const auto& c : std::vector<Case>{{"held", 850, false, {0, 600, 700, 800}},
                                           {"released at 550", 550, false, {0}},
                                           {"out at 650", 850, true, {0, 600}}}) {
        auto b = button(u"hold");
        std::vector<double> at;
        const double start = screen.player.timeMs();
        b->addEventListener(BaseButton::CHANGE, [&](flash::events::Event&) { at.push_back(screen.player.timeMs() - start); });
        screen.input.press(113, 113);
        if (c.leave) {
            screen.player.advance(650);
            screen.input.moveTo(400, 400);
            screen.player.advance(c.holdMs - 650);
        } else {
            screen.player.advance(c.holdMs);
        }
        screen.input.release(c.leave ? 400 : 113, c.leave ? 400 : 113);
        // Another half second after the release would let a timer that was still running add more
        // entries.
        screen.player.advance(500);
        EXPECT_EQ(at, c.expected) << c.what;
        // The listener refers to variables of this pass of the loop, so the button is ended before
        // they go out of scope.
        b->dispose();
    }
}

TEST_F(BaseButtonTest, TheClientSettingsGiveTheTimingsAndTheOffset) {
    ComponentSetting::BUTTON_PRESS_START_TIME = 300;
    ComponentSetting::BUTTON_PRESS_STEP_TIME = 50;
    ComponentSetting::DISPLACEMENT_OFFSET = 3u;
    auto b = button(u"hold");
    // The "hold" style switches the displacement off; it is turned on again here so that the
    // offset of 3 can be seen.
    b->setDisplacement(true);
    std::vector<double> at;
    const double start = screen.player.timeMs();
    b->addEventListener(BaseButton::CHANGE, [&](flash::events::Event&) { at.push_back(screen.player.timeMs() - start); });
    screen.input.press(113, 113);
    EXPECT_EQ(b->x(), 103);
    screen.player.advance(420);
    screen.input.release(113, 113);
    // The first repeat comes after the start time plus one step, 300 + 50 = 350, and the next at
    // 400. The release at 420 comes before the one due at 450.
    EXPECT_EQ(at, (std::vector<double>{0, 350, 400}));
    EXPECT_EQ(b->x(), 100);
}

TEST_F(BaseButtonTest, StatesFollowThePointer) {
    auto b = button(u"close");
    screen.input.moveTo(113, 113);
    EXPECT_EQ(b->currentFrameIndex(), 2);
    // The background's frame follows the button's state: 1 at rest, 2 under the pointer, 3 pressed
    // and 4 disabled.
    EXPECT_EQ(backFrame(*b), 2);
    ASSERT_EQ(b->filters().size(), 1u);  // state 2's filter list on the button itself
    screen.input.press(113, 113);
    EXPECT_EQ(backFrame(*b), 3);
    screen.input.release(113, 113);
    EXPECT_EQ(b->currentFrameIndex(), 2);  // released over the button
    screen.input.press(113, 113);
    screen.input.release(500, 400);
    EXPECT_EQ(b->currentFrameIndex(), 1);  // released elsewhere
    // State 1 has "null" in the filter list, so the filter of state 2 must be taken off again and
    // not just left in place.
    EXPECT_TRUE(b->filters().empty());
}

TEST_F(BaseButtonTest, ThePressDisplacementIsAppliedAndUndoneOnce) {
    auto b = button(u"close");
    MouseEvent down(MouseEvent::MOUSE_DOWN);
    b->dispatchEvent(down);
    b->dispatchEvent(down);
    // The second press without a release between them must not add to the offset, or the button
    // would stand at 102 and a single release would not bring it home.
    EXPECT_EQ(b->x(), 101);
    EXPECT_EQ(b->y(), 101);
    MouseEvent cancelable(MouseEvent::MOUSE_DOWN, true, true);
    b->dispatchEvent(cancelable);  // not the runtime's own: ignored
    EXPECT_EQ(b->x(), 101);
    // The release is far from the button, yet it must still undo the offset; the repeat below must
    // not move the button on to 99.
    screen.input.release(500, 400);
    EXPECT_EQ(b->x(), 100);
    screen.input.release(500, 400);
    EXPECT_EQ(b->x(), 100);
    // Disabling while pressed moves the button back at once.
    b->dispatchEvent(down);
    b->setEnable(false);
    EXPECT_EQ(b->x(), 100);
    EXPECT_EQ(b->currentFrameIndex(), 4);
}

TEST_F(BaseButtonTest, DelayedClickStopsClicksThatComeTooSoon) {
    auto b = button(u"close");
    b->setDelayClick(true);
    auto clicks = countClicks(*b);
    screen.player.advance(1000);
    // The taps come 0, 150, 300 and 500 ms after the first one, and two of the four get through to
    // the caller's listener.
    for (double gap : {0.0, 150.0, 150.0, 200.0}) {
        screen.player.advance(gap);
        screen.input.tap(113, 113);
    }
    EXPECT_EQ(*clicks, 2);
}

TEST_F(BaseButtonTest, ADisabledButtonSwallowsClicksAndItsHandle) {
    auto b = button(u"close");
    auto clicks = countClicks(*b);
    auto handled = std::make_shared<int>(0);
    // The handle is a single stored callback kept apart from ordinary CLICK listeners, so the two
    // counts are followed separately.
    b->setClickHandle(handle(handled));
    screen.input.tap(113, 113);
    EXPECT_EQ(*clicks, 1);
    EXPECT_EQ(*handled, 1);
    b->setEnable(false);
    EXPECT_FALSE(b->mouseEnabled());
    EXPECT_FALSE(b->buttonMode());
    // Turning the mouse off only keeps pointer input away. An event dispatched in code still
    // arrives, so the button has to stop it before the caller's listener and the handle see it.
    MouseEvent stray(MouseEvent::CLICK);
    b->dispatchEvent(stray);  // a click that still reaches it
    EXPECT_EQ(*clicks, 1);
    EXPECT_EQ(*handled, 1);
    b->setEnable(true);
    screen.input.tap(113, 113);
    EXPECT_EQ(*handled, 2);
    b->removeClickHandle(handle(handled));  // whatever it is given, the stored handle goes
    screen.input.tap(113, 113);
    EXPECT_EQ(*handled, 2);
    // Taking the handle away leaves the listener alone: it counted the first tap, the one after
    // enabling and this last one.
    EXPECT_EQ(*clicks, 3);

    // A second handle replaces the first.
    auto first = std::make_shared<int>(0), second = std::make_shared<int>(0);
    b->setClickHandle(handle(first));
    b->setClickHandle(handle(second));
    screen.input.tap(113, 113);
    EXPECT_EQ(*first, 0);
    EXPECT_EQ(*second, 1);
}

TEST_F(BaseButtonTest, TipsWhenGrayKeepThePointerAndDropTheHandle) {
    auto b = button(u"close");
    b->setSupportTipsWhenGray(true);
    auto handled = std::make_shared<int>(0);
    b->setClickHandle(handle(handled));
    screen.input.tap(113, 113);
    EXPECT_EQ(*handled, 1);
    b->setEnable(false);
    // The pointer must still reach a gray button for its tip to show, so here the click is stopped
    // by dropping the handle and not by turning the mouse off.
    EXPECT_TRUE(b->mouseEnabled());
    screen.input.tap(113, 113);
    EXPECT_EQ(*handled, 1);
    b->setEnable(true);
    screen.input.tap(113, 113);
    screen.input.tap(113, 113);
    // One tap before disabling and two after enabling make 3. A handle that was lost would leave
    // 1, and one attached twice would give more than 3.
    EXPECT_EQ(*handled, 3);
}

TEST_F(BaseButtonTest, LockShowsTheLockImageOnTopAndDisables) {
    auto b = button(u"locked");
    auto lockImage = b->lockBit();
    ASSERT_TRUE(lockImage);
    // The lock image is built along with the style but stays hidden until the button is locked.
    EXPECT_FALSE(lockImage->visible());
    auto clicks = countClicks(*b);
    b->setLock(true);
    EXPECT_TRUE(lockImage->visible());
    // The last child is drawn on top, so the background can't cover the lock.
    EXPECT_EQ(b->getChildAt(b->numChildren() - 1), lockImage);
    EXPECT_EQ(b->currentFrameIndex(), 4);
    EXPECT_FALSE(b->enable());
    screen.input.tap(113, 113);
    EXPECT_EQ(*clicks, 0);
    b->setLock(false);
    EXPECT_FALSE(lockImage->visible());
    EXPECT_EQ(b->currentFrameIndex(), 1);
    screen.input.tap(113, 113);
    EXPECT_EQ(*clicks, 1);
    // A second lock style disposes the first image.
    b->setLockStyle(u"standin.art.StarIcon");
    // The old image is still held by this test, so its missing parent shows that it was really
    // taken off the button and not just hidden.
    EXPECT_FALSE(lockImage->parent());
    EXPECT_NE(b->lockBit(), lockImage);
    // Without a lock image, lock only keeps the flag.
    auto plain = button(u"close");
    plain->setLock(true);
    // With no image to show, locking doesn't disable the button, so a caller can't count on lock
    // alone to stop clicks.
    EXPECT_TRUE(plain->enable());
}

TEST_F(BaseButtonTest, SizeRotationAndTheDrawnSize) {
    // A width without a height leaves the background 0 high: both are applied together.
    auto half = button(u"halfSized");
    EXPECT_EQ(half->backgound()->width(), 50);
    EXPECT_EQ(half->backgound()->height(), 0);

    auto b = button(u"close");
    const double drawn = b->width();
    EXPECT_EQ(drawn, b->backgound()->width());
    // Between beginChanges and commitChanges the new width is only pending, which is why the
    // getter still gives the old drawn size on the next check.
    b->beginChanges();
    b->setWidth(100);
    EXPECT_EQ(b->width(), drawn);  // the getter answers the drawn size
    b->commitChanges();
    EXPECT_EQ(b->backgound()->width(), 100);
    EXPECT_NEAR(b->width(), 100, 0.5);

    auto bar = flash::create<flash::display::Sprite>();
    bar->graphics()->beginFill(0x336699);
    bar->graphics()->drawRect(0, 0, 40, 20);
    auto turned = flash::create<BaseButton>();
    turned->setBackgound(bar);
    // Turning a 40 by 20 bar by 90 degrees about its corner would put it at x -20 to 0. The button
    // shifts it back so that its box starts at (0, 0), now 20 wide.
    turned->setBackgoundRotation(90);
    // Bounds are measured in the button's own coordinates, so they include both the rotation and
    // the shift; the small tolerance allows for the rounding of sine and cosine.
    auto box = bar->getBounds(turned);
    EXPECT_NEAR(box->x, 0, 1e-9);
    EXPECT_NEAR(box->y, 0, 1e-9);
    EXPECT_NEAR(box->width, 20, 1e-9);
}

TEST_F(BaseButtonTest, TheOutlineOfABitmapBackgroundIsTheHitArea) {
    auto b = button(u"round");
    ASSERT_TRUE(b->hitAreaShape());
    EXPECT_EQ(b->hitArea(), b->hitAreaShape());
    // The shape lies over the button with an alpha of 0: it can't be seen but still decides where
    // the pointer hits.
    EXPECT_EQ(b->hitAreaShape()->alpha(), 0);
    auto clicks = countClicks(*b);
    screen.input.tap(120, 120);  // the middle of the disc
    EXPECT_EQ(*clicks, 1);
    screen.input.tap(102, 102);  // a transparent corner, inside the bounding box
    EXPECT_EQ(*clicks, 1);
    // Without the outline the whole box takes the pointer.
    b->setTransparentEnable(false);
    EXPECT_FALSE(b->hitAreaShape()->parent());
    EXPECT_FALSE(b->hitArea());
    screen.input.tap(102, 102);
    // The same corner that was missed before now counts, which shows that the outline, and not the
    // bitmap's own transparency, had kept the click out.
    EXPECT_EQ(*clicks, 2);

    // A background with no opaque pixel gives an empty outline.
    auto empty = flash::create<BaseButton>();
    empty->beginChanges();
    // A fully transparent 30 by 30 bitmap is the edge case for tracing: it must end with an empty
    // shape and not with the full box.
    empty->setBackgound(flash::create<flash::display::Bitmap>(flash::create<flash::display::BitmapData>(30, 30, true, 0u)));
    empty->setTransparentEnable(true);
    empty->commitChanges();
    EXPECT_TRUE(empty->hitAreaShape()->graphics()->bounds(false).isEmpty());
}

TEST_F(BaseButtonTest, DisposeStopsTheHoldAndFreesTheParts) {
    auto b = button(u"hold");
    int changes = 0;
    b->addEventListener(BaseButton::CHANGE, [&](flash::events::Event&) { ++changes; });
    const auto clicks = countClicks(*b);
    screen.input.press(113, 113);
    EXPECT_TRUE(screen.stage->hasEventListener(MouseEvent::MOUSE_UP)) << "the press listens for its release";
    // A reference to the background is kept because the button drops its own on dispose, and its
    // parent is checked afterwards.
    auto back = b->backgound();
    b->dispose();
    screen.player.advance(1000);
    // The one change is from the press itself. A second of play passes the 600 ms mark, so a hold
    // timer that was still alive would have added more.
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(back->parent());
    EXPECT_FALSE(b->backgound());
    // The stage's release listener went with the button: the release reaches nothing of it.
    EXPECT_FALSE(screen.stage->hasEventListener(MouseEvent::MOUSE_UP));
    screen.input.release(113, 113);
    screen.player.advance(1000);
    EXPECT_EQ(changes, 1);
    // The press came before the dispose and the release after it, so the two must not be joined
    // into a click.
    EXPECT_EQ(*clicks, 0);
}

TEST(BaseButtonEditions, TheOlderButtonHasNoLockNoHandleAndKeepsItsPressListener) {
    for (const auto* e : edition::Editions::all()) {
        // The edition is chosen when the screen is built, so each pass needs its own screen and
        // can't use the fixture's.
        ControlsScreen screen(*e);
        screen.addStyles(kStyles);
        auto b = screen.make<BaseButton>(u"close");
        const bool older = e->id == EditionId::PortugueseB;
        for (auto member : {u"lockStyle", u"lock", u"setClickHandle", u"removeClickHandle", u"supportTipsWhenGray",
                            u"enableMouseAble", u"autoHideTip"})
            EXPECT_EQ(b->hasProperty(member), !older) << flash::toUtf8(e->code) << ' ' << flash::toUtf8(member);
        b->setEnable(false);
        // The press is dispatched directly because a disabled button may not get pointer input at
        // all.
        MouseEvent down(MouseEvent::MOUSE_DOWN);
        b->dispatchEvent(down);
        // The button was never moved, so it starts at x 0. The older one still takes the press
        // while disabled and shifts by 1; the others stay put.
        EXPECT_EQ(b->x(), older ? 1 : 0) << flash::toUtf8(e->code);
    }
}

}  // namespace
