/*
 * Builds small trees of named sprites and checks child order, the events sent when objects move,
 * and the errors raised for impossible moves. Child order is read back as a list of names, and
 * display-list events are collected as text in the order they arrive. Further tests follow an
 * event through its capture, target and bubble phases, look up the root and loader info from a
 * child, and pair masks with objects. Where events of moving matter, the log is attached after the
 * first setup, so it holds just what the tested calls cause.
 */
#include <gtest/gtest.h>

#include "flash/core/Player.h"
#include "flash/display/Shape.h"
#include "flash/display/Sprite.h"
#include "flash/display/Stage.h"
#include "flash/events/Event.h"

using namespace flash;
using namespace flash::display;
using flash::events::Event;

namespace {

// Records the display-list events every named object receives, as "name:type".
struct EventLog {
    std::vector<std::string> entries;
    void watch(const std::shared_ptr<DisplayObject>& o, const std::string& name) {
        for (const auto* type : {&Event::ADDED, &Event::ADDED_TO_STAGE, &Event::REMOVED, &Event::REMOVED_FROM_STAGE})
            o->addEventListener(*type, [this, name, o = o.get()](Event& e) {
                if (e.target() != o) return;  // bubbling copies of a child's event are not ours
                entries.push_back(name + ":" + std::string(e.type().begin(), e.type().end()));
            });
    }
};

std::vector<std::u16string> names(const DisplayObjectContainer& c) {
    std::vector<std::u16string> out;
    for (const auto& child : c.children()) out.push_back(child->name());
    return out;
}

std::shared_ptr<Sprite> named(const std::u16string& name) {
    auto s = create<Sprite>();
    s->setName(name);
    return s;
}

}  // namespace

TEST(DisplayList, AddingAChildThatIsThereMovesItToTheTopWithoutEvents) {
    Player player;
    auto stage = Stage::current();
    auto parent = named(u"parent");
    auto a = named(u"a"), b = named(u"b"), c = named(u"c");
    stage->addChild(parent);
    for (const auto& s : {a, b, c}) parent->addChild(s);
    EventLog log;
    log.watch(a, "a");
    // Taking a out first turns a, b, c into b, c and then b, c, a. The parent does not change, so
    // no event is sent.
    parent->addChild(a);
    EXPECT_EQ(names(*parent), (std::vector<std::u16string>{u"b", u"c", u"a"}));
    EXPECT_TRUE(log.entries.empty());
    parent->addChildAt(a, 0);
    EXPECT_EQ(names(*parent), (std::vector<std::u16string>{u"a", u"b", u"c"}));
    // From a, b, c this makes c, a, b, and the swap then gives c, b, a.
    parent->setChildIndex(c, 0);
    parent->swapChildren(a, b);
    EXPECT_EQ(names(*parent), (std::vector<std::u16string>{u"c", u"b", u"a"}));
    EXPECT_EQ(parent->getChildByName(u"b"), b);
    EXPECT_EQ(parent->getChildByName(u"zz"), nullptr);
    // The search goes through the whole tree below the stage, and a container also counts as
    // containing itself.
    EXPECT_TRUE(stage->contains(c));
    EXPECT_TRUE(parent->contains(parent));
    EXPECT_FALSE(a->parent() == stage.get());
}

TEST(DisplayList, MovingBetweenParentsSendsRemovalThenAdditionEvents) {
    Player player;
    auto stage = Stage::current();
    auto onStage = named(u"on"), offStage = named(u"off");
    stage->addChild(onStage);
    auto child = named(u"child"), grandchild = named(u"grandchild");
    child->addChild(grandchild);
    EventLog log;
    log.watch(child, "child");
    log.watch(grandchild, "grandchild");
    onStage->addChild(child);
    // No removeChild is needed: adding to another parent takes the child out of the old one first,
    // which is why the removal events come before the second "added".
    offStage->addChild(child);
    EXPECT_EQ(log.entries, (std::vector<std::string>{
                               "child:added", "child:addedToStage", "grandchild:addedToStage",  // onto the stage
                               "child:removed", "child:removedFromStage", "grandchild:removedFromStage",
                               "child:added"}));  // the other parent is off the stage
    EXPECT_EQ(child->parent(), offStage.get());
    EXPECT_EQ(onStage->numChildren(), 0);
    EXPECT_EQ(child->stage(), nullptr);
}

TEST(DisplayList, InvalidOperationsRaiseTheRuntimesErrors) {
    Player player;
    auto parent = named(u"p"), child = named(u"c"), stranger = named(u"s");
    parent->addChild(child);
    // Returns 0 when nothing is thrown, so a call that wrongly succeeds fails the comparison as
    // well.
    auto errorId = [](const std::function<void()>& f) {
        try {
            f();
        } catch (const flash::Error& e) {
            return e.errorID();
        }
        return 0;
    };
    // The cases are adding an object to itself (2024), adding an ancestor to its descendant
    // (2150), an index out of range (2006), an object that is not a child (2025) and null (2007).
    EXPECT_EQ(errorId([&] { parent->addChild(parent); }), 2024);
    EXPECT_EQ(errorId([&] { child->addChild(parent); }), 2150);
    EXPECT_EQ(errorId([&] { parent->addChildAt(stranger, 5); }), 2006);
    EXPECT_EQ(errorId([&] { parent->removeChild(stranger); }), 2025);
    EXPECT_EQ(errorId([&] { parent->getChildAt(1); }), 2006);
    EXPECT_EQ(errorId([&] { parent->addChild(nullptr); }), 2007);
    EXPECT_EQ(errorId([&] { parent->getChildIndex(stranger); }), 2025);
    // None of the refused calls may leave the list half changed.
    EXPECT_EQ(parent->numChildren(), 1);
}

TEST(DisplayList, EventsRunCaptureTargetAndBubblePhasesOverTheList) {
    Player player;
    auto stage = Stage::current();
    auto outer = named(u"outer"), inner = named(u"inner");
    stage->addChild(outer);
    outer->addChild(inner);
    std::vector<std::string> seen;
    auto record = [&](const std::string& who) {
        return [&seen, who](Event& e) { seen.push_back(who + ":" + std::to_string(e.eventPhaseValue())); };
    };
    stage->addEventListener(u"ping", record("stage"), true);
    outer->addEventListener(u"ping", record("outer-capture"), true);
    outer->addEventListener(u"ping", record("outer"));
    inner->addEventListener(u"ping", record("inner"));
    stage->addEventListener(u"ping", record("stage"));
    // The second argument lets the event bubble; the outer:3 and stage:3 entries depend on it.
    Event bubbling(u"ping", true);
    inner->dispatchEvent(bubbling);
    EXPECT_EQ(seen, (std::vector<std::string>{"stage:1", "outer-capture:1", "inner:2", "outer:3", "stage:3"}));

    seen.clear();
    // Priority 10 puts this listener ahead of the recording one on the same object. That one still
    // runs, because stopPropagation ends the walk to other objects and not the listeners of the
    // current one.
    outer->addEventListener(u"ping", [](Event& e) { e.stopPropagation(); }, true, 10);
    Event stopped(u"ping", true);
    inner->dispatchEvent(stopped);
    EXPECT_EQ(seen, (std::vector<std::string>{"stage:1", "outer-capture:1"}));
}

TEST(DisplayList, RootAndLoaderInfoComeFromTheMarkedMovieRoot) {
    Player player;
    auto stage = Stage::current();
    auto movie = named(u"movie");
    auto info = newObject({{u"url", Value(u"game/Loading.swf")}});
    movie->setMovieRoot(info);
    auto child = named(u"child");
    movie->addChild(child);
    // The movie is not on the stage here, so the root is found by its mark while going up through
    // the parents.
    EXPECT_EQ(child->root(), movie);
    EXPECT_EQ(child->loaderInfo(), info);
    auto loose = named(u"loose");
    EXPECT_EQ(loose->root(), nullptr);
    stage->addChild(loose);
    // Without a marked ancestor the stage itself serves as root, and there is no loader info to
    // find.
    EXPECT_EQ(loose->root(), stage);
    EXPECT_EQ(loose->loaderInfo(), nullptr);
}

TEST(DisplayList, MaskPairingIsExclusive) {
    auto a = create<Sprite>(), b = create<Sprite>();
    auto m = create<Shape>();
    a->setMask(m);
    EXPECT_EQ(m->maskedObject(), a.get());
    // Both ends of the old pairing are updated: a loses its mask, and the mask now points to b.
    b->setMask(m);  // a mask serves one object at a time
    EXPECT_EQ(a->mask(), nullptr);
    EXPECT_EQ(m->maskedObject(), b.get());
    b->setMask(nullptr);
    EXPECT_EQ(m->maskedObject(), nullptr);
}
