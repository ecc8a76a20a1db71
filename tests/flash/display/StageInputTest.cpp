/*
 * Drives simulated pointer and key input at a stage and checks which object becomes the target,
 * which listeners hear the events and in what order. Tests build a Player first, take the current
 * stage, put simple filled sprites on it and then either send input through an InputDriver or ask
 * the stage's input directly for the target at a point. Results are mostly gathered in logs filled
 * by listeners and compared as a whole, so a surplus event fails a test as surely as a missing
 * one.
 */
#include <gtest/gtest.h>

#include "flash/core/Player.h"
#include "flash/display/Shape.h"
#include "flash/display/Sprite.h"
#include "flash/display/Stage.h"
#include "flash/display/StageInput.h"
#include "flash/events/FocusEvent.h"
#include "flash/events/KeyboardEvent.h"
#include "flash/events/MouseEvent.h"
#include "flash/ui/InputDriver.h"

using namespace flash;
using namespace flash::display;
using flash::events::Event;
using flash::events::MouseEvent;

namespace {

// The fill is what the pointer hits. It starts at the sprite's own (0, 0), so x and y alone decide
// where it lies in its parent.
std::shared_ptr<Sprite> button(const std::u16string& name, double x, double y, double w, double h) {
    auto s = create<Sprite>();
    s->setName(name);
    s->graphics()->beginFill(0x336699);
    s->graphics()->drawRect(0, 0, w, h);
    s->setX(x);
    s->setY(y);
    return s;
}

// Logs "target.type@listener" for the pointer events that reach the listed objects.
struct PointerLog {
    std::vector<std::string> entries;
    void watch(const std::shared_ptr<InteractiveObject>& o) {
        for (const auto* t : {&MouseEvent::MOUSE_DOWN, &MouseEvent::MOUSE_UP, &MouseEvent::CLICK, &MouseEvent::MOUSE_OVER,
                              &MouseEvent::MOUSE_OUT, &MouseEvent::ROLL_OVER, &MouseEvent::ROLL_OUT})
            o->addEventListener(*t, [this, o = o.get()](Event& e) {
                auto* target = static_cast<DisplayObject*>(e.target());
                // Cuts each character to one byte, which suits the plain ASCII names and event
                // types used here.
                auto narrow = [](const std::u16string& s) { return std::string(s.begin(), s.end()); };
                entries.push_back(narrow(target->name()) + "." + narrow(e.type()) + "@" + narrow(o->name()));
            });
    }
};

}  // namespace

TEST(StageInput, TapsRouteDownUpAndClickThroughTheBubblePhase) {
    Player player;
    auto stage = Stage::current();
    auto panel = button(u"panel", 10, 10, 200, 100);
    auto ok = button(u"ok", 20, 20, 40, 20);  // inside the panel, at (30..70, 30..50) on the stage
    panel->addChild(ok);
    stage->addChild(panel);
    PointerLog log;
    log.watch(panel);
    ui::InputDriver input;
    // Only the panel is watched, so the button's events show up by bubbling. Roll events do not
    // bubble, which is why the panel logs its own rollOver but none for "ok".
    input.tap(40, 40);
    EXPECT_EQ(log.entries, (std::vector<std::string>{"ok.mouseOver@panel", "panel.rollOver@panel", "ok.mouseDown@panel",
                                                     "ok.mouseUp@panel", "ok.click@panel"}));
    log.entries.clear();
    input.press(40, 40);
    // The pointer leaves "ok" but is still over the panel, which covers (10..210, 10..110) on the
    // stage. That gives an out and an over, but no rollOut for the panel.
    input.release(150, 80);  // released elsewhere: no click
    EXPECT_EQ(log.entries, (std::vector<std::string>{"ok.mouseDown@panel", "ok.mouseOut@panel",
                                                     "panel.mouseOver@panel", "panel.mouseUp@panel"}));
}

TEST(StageInput, RollEventsGoOnlyToObjectsEnteredOrLeft) {
    Player player;
    auto stage = Stage::current();
    auto panel = button(u"panel", 0, 0, 100, 100);
    auto inner = button(u"inner", 10, 10, 20, 20);
    panel->addChild(inner);
    stage->addChild(panel);
    PointerLog log;
    log.watch(panel);
    log.watch(inner);
    ui::InputDriver input;
    input.moveTo(50, 50);
    input.moveTo(15, 15);
    input.moveTo(200, 200);
    EXPECT_EQ(log.entries, (std::vector<std::string>{
                               "panel.mouseOver@panel", "panel.rollOver@panel",  // into the panel
                               "panel.mouseOut@panel", "inner.mouseOver@inner", "inner.mouseOver@panel",
                               "inner.rollOver@inner",  // into the inner sprite: the panel is not left
                               "inner.mouseOut@inner", "inner.mouseOut@panel", "inner.rollOut@inner",
                               "panel.rollOut@panel"}));  // out of both
}

TEST(StageInput, DisabledObjectsPassThroughAndMouseChildrenOffTargetsTheContainer) {
    Player player;
    auto stage = Stage::current();
    auto below = button(u"below", 0, 0, 100, 100);
    auto overlay = button(u"overlay", 0, 0, 100, 100);
    stage->addChild(below);
    stage->addChild(overlay);
    // Both sprites cover the point, and the one added last lies on top and wins.
    EXPECT_EQ(stage->input().targetAt(50, 50), overlay);
    overlay->setMouseEnabled(false);
    EXPECT_EQ(stage->input().targetAt(50, 50), below);

    auto holder = create<Sprite>();
    holder->setName(u"holder");
    auto label = create<Shape>();
    label->graphics()->beginFill(0);
    // The holder stays at (0, 0), so the drawing covers 200 to 250 on the stage and the point
    // (210, 10) falls on it.
    label->graphics()->drawRect(200, 0, 50, 50);
    auto knob = button(u"knob", 300, 0, 50, 50);
    holder->addChild(label);
    holder->addChild(knob);
    stage->addChild(holder);
    EXPECT_EQ(stage->input().targetAt(210, 10), holder);  // a shape is hit for its container
    EXPECT_EQ(stage->input().targetAt(310, 10), knob);
    holder->setMouseChildren(false);
    EXPECT_EQ(stage->input().targetAt(310, 10), holder);
    EXPECT_EQ(stage->input().targetAt(500, 500), stage);
    stage->setMouseChildren(false);
    // With its children switched off, the stage takes even a point that lies on the knob's
    // drawing.
    EXPECT_EQ(stage->input().targetAt(310, 10), stage);
}

TEST(StageInput, AHitAreaTakesThePointerForItsSprite) {
    Player player;
    auto stage = Stage::current();
    auto icon = button(u"icon", 0, 0, 100, 100);
    auto area = button(u"area", 0, 0, 10, 10);
    // An invisible area still works as a hit area, though it could not be a target itself.
    area->setVisible(false);
    stage->addChild(icon);
    stage->addChild(area);
    icon->setHitArea(area);
    EXPECT_EQ(stage->input().targetAt(5, 5), icon);
    // The hit area replaces the icon's own drawing: this point is inside the 100 by 100 icon but
    // outside the 10 by 10 area, so it falls through to the stage.
    EXPECT_EQ(stage->input().targetAt(50, 50), stage);
}

TEST(StageInput, KeysGoToTheFocusOrTheStageAndPressesMoveTheFocus) {
    Player player;
    auto stage = Stage::current();
    auto a = button(u"a", 0, 0, 50, 50);
    stage->addChild(a);
    std::vector<std::string> keys;
    auto record = [&](const std::string& who) {
        // The name is copied because the parameter ends when record returns; the list is shared by
        // reference so that both listeners write to the same one.
        return [&keys, who](Event& e) {
            keys.push_back(who + ":" + std::to_string(static_cast<events::KeyboardEvent&>(e).keyCode()));
        };
    };
    a->addEventListener(events::KeyboardEvent::KEY_DOWN, record("a"));
    stage->addEventListener(events::KeyboardEvent::KEY_DOWN, record("stage"));
    ui::InputDriver input;
    input.key(27);
    input.tap(10, 10);
    EXPECT_EQ(stage->focus(), a);
    // The key goes to the focused sprite and bubbles on to the stage, so this one press gives two
    // entries, "a:13" and "stage:13".
    input.key(13);
    input.tap(200, 200);  // a press on the empty stage clears the focus
    EXPECT_EQ(stage->focus(), nullptr);
    EXPECT_EQ(keys, (std::vector<std::string>{"stage:27", "a:13", "stage:13"}));

    stage->setFocus(a);
    // Cancelling this event keeps the focus where it is, so the same tap that cleared it before
    // now has no effect on it.
    a->addEventListener(events::FocusEvent::MOUSE_FOCUS_CHANGE, [](Event& e) { e.preventDefault(); });
    input.tap(200, 200);
    EXPECT_EQ(stage->focus(), a);
}

TEST(StageInput, DraggingFollowsThePointerWithinBounds) {
    Player player;
    auto stage = Stage::current();
    auto parent = create<Sprite>();
    parent->setX(100);
    stage->addChild(parent);
    auto thumb = button(u"thumb", 10, 0, 20, 20);
    parent->addChild(thumb);
    std::vector<double> seen;
    thumb->addEventListener(MouseEvent::MOUSE_DOWN, [&](Event&) {
        // The bounds are in the parent's coordinates: x may run from 0 to 50, and a height of 0
        // pins y to 0. Passing false keeps the thumb from jumping its origin to the pointer.
        thumb->startDrag(false, create<geom::Rectangle>(0, 0, 50, 0));
    });
    stage->addEventListener(MouseEvent::MOUSE_MOVE, [&](Event&) { seen.push_back(thumb->x()); });
    // Listening on the stage matters, since the pointer may be released away from the thumb, as it
    // is in both drags below.
    stage->addEventListener(MouseEvent::MOUSE_UP, [&](Event&) { thumb->stopDrag(); });
    ui::InputDriver input;
    // The press at 115 is 15 in the parent, 5 to the right of the thumb's x of 10. The two steps
    // go to 125 and 135, which less 100 and 5 give 20 and 30. The first 10 is seen when the
    // pointer arrives, before the press.
    input.drag(115, 5, 135, 40, 2);
    EXPECT_EQ(seen, (std::vector<double>{10, 20, 30}));  // keeps the grab offset
    EXPECT_DOUBLE_EQ(thumb->y(), 0);                      // held on the bounds' line
    // Without bounds the thumb would end at 400 - 100 - 5 = 295; it is held at the limit of 50.
    input.drag(135, 5, 400, 5);
    EXPECT_DOUBLE_EQ(thumb->x(), 50);
    input.moveTo(120, 5);  // released: the thumb stays
    EXPECT_DOUBLE_EQ(thumb->x(), 50);
}
