/*
 * Checks the event flow of the dispatcher: listener order, phases, stopping, lifetimes, and errors
 * that go unheard. Most tests build a small tree of Node objects, register listeners on it,
 * dispatch an event at the leaf and compare a log with the expected order. The dispatcher finds
 * the way to the root through eventParent(), and Recorder writes down each node it passes together
 * with the phase. Tree links are raw pointers, so a test must hold the nodes itself, and several
 * tests drop them on purpose to see what the dispatch keeps alive.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "flash/core/Function.h"
#include "flash/core/Player.h"
#include "flash/events/EventDispatcher.h"
#include "flash/events/IOErrorEvent.h"
#include "flash/events/UncaughtErrorEvent.h"

using flash::events::Event;
using flash::events::EventDispatcher;
using flash::events::EventPhase;

namespace {

// A dispatcher with a parent pointer, standing for a display object in the event flow.
class Node : public EventDispatcher {
public:
    // The parent is held by raw pointer without ownership, so whoever builds a tree must keep the
    // parent alive until a dispatch has taken hold of the flow.
    explicit Node(std::string name, Node* parent = nullptr) : name(std::move(name)), parent(parent) {}
    EventDispatcher* eventParent() const override { return parent; }
    std::string name;
    Node* parent;
};

// Logs "name:phase", where 1 is capture, 2 is at target and 3 is bubbling. The cast in onEvent()
// is valid for Node objects alone, so do not register it on a plain EventDispatcher; other() does
// not look at the event and has no such limit.
struct Recorder {
    std::vector<std::string> log;
    void onEvent(Event& e) {
        auto* n = static_cast<Node*>(e.currentTarget());
        log.push_back(n->name + ":" + std::to_string(e.eventPhaseValue()));
    }
    void other(Event&) { log.push_back("other"); }
};

}  // namespace

TEST(EventDispatcher, PriorityThenRegistrationOrderAndDuplicatesIgnored) {
    auto d = std::make_shared<EventDispatcher>();
    std::vector<int> order;
    d->addEventListener(u"x", [&](Event&) { order.push_back(1); });
    // Priority 5 puts this listener ahead of the one registered before it. The other two share the
    // default priority and keep their order, which gives 2, 1, 3.
    d->addEventListener(u"x", [&](Event&) { order.push_back(2); }, false, 5);
    d->addEventListener(u"x", [&](Event&) { order.push_back(3); });
    Recorder r;
    auto n = std::make_shared<Node>("n");
    n->addEventListener(u"x", &r, &Recorder::other);
    n->addEventListener(u"x", &r, &Recorder::other);
    Event e(u"x");
    d->dispatchEvent(e);
    n->dispatchEvent(e);  // second dispatch of one event goes out as a clone
    EXPECT_EQ(order, (std::vector<int>{2, 1, 3}));
    EXPECT_EQ(r.log, (std::vector<std::string>{"other"}));
    // One removal is enough after two registrations, since the second of the same object and
    // method added nothing.
    n->removeEventListener(u"x", &r, &Recorder::other);
    EXPECT_FALSE(n->hasEventListener(u"x"));
}

TEST(EventDispatcher, RemovalAndAdditionDuringDispatchUseTheSnapshot) {
    auto d = std::make_shared<EventDispatcher>();
    std::vector<int> calls;
    // The first listener needs the handle of the second, which does not exist yet. It captures
    // this variable by reference and reads it during the dispatch, after the handle has been
    // stored.
    EventDispatcher::ListenerHandle second = 0;
    d->addEventListener(u"x", [&](Event&) {
        calls.push_back(1);
        d->removeEventListener(u"x", second);
        d->addEventListener(u"x", [&](Event&) { calls.push_back(3); });
    });
    second = d->addEventListener(u"x", [&](Event&) { calls.push_back(2); });
    Event e(u"x");
    d->dispatchEvent(e);
    // Listener 2 still runs although it was removed before its turn, and listener 3 has to wait
    // for another dispatch, because the node's list was fixed when its turn began.
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
}

TEST(EventDispatcher, CaptureTargetBubblePhasesAndStops) {
    auto root = std::make_shared<Node>("root");
    auto mid = std::make_shared<Node>("mid", root.get());
    auto leaf = std::make_shared<Node>("leaf", mid.get());
    Recorder r;
    for (auto* n : {root.get(), mid.get(), leaf.get()}) {
        // The capture flag is part of a listener's identity, so the same method can be registered
        // twice on one node. At the target the capture registration stays silent, hence a single
        // "leaf:2".
        n->addEventListener(u"b", &r, &Recorder::onEvent, true);
        n->addEventListener(u"b", &r, &Recorder::onEvent, false);
    }
    Event bubbling(u"b", true);
    leaf->dispatchEvent(bubbling);
    EXPECT_EQ(r.log, (std::vector<std::string>{"root:1", "mid:1", "leaf:2", "mid:3", "root:3"}));

    r.log.clear();
    Event flat(u"b", false);
    leaf->dispatchEvent(flat);
    EXPECT_EQ(r.log, (std::vector<std::string>{"root:1", "mid:1", "leaf:2"}));

    r.log.clear();
    // This comes after the Recorder on the same node, so "mid:1" is already logged when the stop
    // takes effect. Neither the leaf nor the way back up is reached.
    mid->addEventListener(u"b", [](Event& e) { e.stopPropagation(); }, true);
    Event stopped(u"b", true);
    leaf->dispatchEvent(stopped);
    EXPECT_EQ(r.log, (std::vector<std::string>{"root:1", "mid:1"}));
}

TEST(EventDispatcher, StopImmediateEndsTheCurrentNodeAndPreventDefaultNeedsCancelable) {
    auto d = std::make_shared<EventDispatcher>();
    int later = 0;
    d->addEventListener(u"x", [](Event& e) {
        e.stopImmediatePropagation();
        // Still runs, as the stop before it holds back later listeners and not the rest of this
        // one. On the first event, which is not cancelable, it has no effect and the dispatch
        // returns true; on the second the dispatch returns false.
        e.preventDefault();
    });
    d->addEventListener(u"x", [&](Event&) { ++later; });
    Event plain(u"x");
    EXPECT_TRUE(d->dispatchEvent(plain));
    Event cancelable(u"x", false, true);
    EXPECT_FALSE(d->dispatchEvent(cancelable));
    EXPECT_EQ(later, 0);
}

TEST(EventDispatcher, DeadOwnersAreSkipped) {
    auto d = std::make_shared<EventDispatcher>();
    struct Owner : flash::Object {
        int* hits;
        void on(Event&) { ++*hits; }
    };
    int hits = 0;
    {
        auto owner = std::make_shared<Owner>();
        owner->hits = &hits;
        // Registering an owner does not keep it alive. Once the scope ends the entry has a dead
        // owner, and the second dispatch must pass over it instead of calling into freed memory.
        // The counter lives outside the owner, so it can be read afterwards.
        d->addEventListener(u"x", owner.get(), &Owner::on);
        Event e(u"x");
        d->dispatchEvent(e);
    }
    Event e(u"x");
    d->dispatchEvent(e);
    EXPECT_EQ(hits, 1);
}

TEST(EventDispatcher, ListenerErrorsReachTheUncaughtHandlerWithTheirOwner) {
    flash::Player player;
    auto target = std::make_shared<EventDispatcher>();
    target->addEventListener(Event::ENTER_FRAME, [](Event&) { throw flash::TypeError(u"boom"); });
    int reported = 0;
    std::shared_ptr<flash::Object> origin;
    // The handler receives the dispatcher whose listener threw as a weak pointer, and has to lock
    // it to compare or keep it.
    player.setUncaughtHandler([&](std::exception_ptr, std::weak_ptr<flash::Object> o) {
        ++reported;
        origin = o.lock();
    });
    // Three frames at 24 a second take 125 ms, and the extra millisecond keeps rounding from
    // losing the last one. Three reports also show that an error in one frame does not end the
    // next.
    player.advance(1000.0 / 24 * 3 + 1);
    EXPECT_EQ(reported, 3);
    EXPECT_EQ(origin, target);
}

TEST(EventDispatcher, LongParentChainsGoThroughEveryPhaseInOrder) {
    // Longer than the inline flow storage, so the spill-over path is taken too.
    std::vector<std::shared_ptr<Node>> chain{std::make_shared<Node>("n0")};
    // Each node points to the one before it, so n0 is the root and n19 the target. The vector is
    // what keeps the parents alive.
    for (int i = 1; i < 20; ++i) chain.push_back(std::make_shared<Node>("n" + std::to_string(i), chain.back().get()));
    Recorder r;
    for (auto& n : chain) {
        n->addEventListener(u"b", &r, &Recorder::onEvent, true);
        n->addEventListener(u"b", &r, &Recorder::onEvent, false);
    }
    std::vector<std::string> expected;
    // The full path has 19 capture steps from n0 down to n18, one step at the target, and 19
    // bubbling steps back up, 39 entries in all.
    for (int i = 0; i < 19; ++i) expected.push_back("n" + std::to_string(i) + ":1");
    expected.push_back("n19:2");
    for (int i = 18; i >= 0; --i) expected.push_back("n" + std::to_string(i) + ":3");
    Event e(u"b", true);
    chain.back()->dispatchEvent(e);
    EXPECT_EQ(r.log, expected);
}

TEST(EventDispatcher, ListenersAddedToALaterNodeDuringTheDispatchRunInItsPhase) {
    auto root = std::make_shared<Node>("root");
    auto leaf = std::make_shared<Node>("leaf", root.get());
    Recorder r;
    // Only the target listens when the dispatch starts.
    leaf->addEventListener(u"b", [&](Event&) { root->addEventListener(u"b", &r, &Recorder::onEvent); });
    Event e(u"b", true);
    leaf->dispatchEvent(e);
    EXPECT_EQ(r.log, (std::vector<std::string>{"root:3"}));
}

TEST(EventDispatcher, ListenersOfADeadDispatcherNoLongerCountForTheirType) {
    auto root = std::make_shared<Node>("root");
    auto leaf = std::make_shared<Node>("leaf", root.get());
    int hits = 0;
    {
        auto other = std::make_shared<EventDispatcher>();
        other->addEventListener(u"gone", [&](Event&) { ++hits; });
    }
    Event quiet(u"gone", true);
    EXPECT_TRUE(leaf->dispatchEvent(quiet));
    // Even when nobody listens for the type, the dispatch has to set the target, since callers may
    // read it afterwards.
    EXPECT_EQ(quiet.target(), leaf.get());
    root->addEventListener(u"gone", [&](Event&) { ++hits; });
    Event heard(u"gone", true);
    leaf->dispatchEvent(heard);
    EXPECT_EQ(hits, 1);
    root->removeAllEventListeners();
    EXPECT_FALSE(root->hasEventListener(u"gone"));
    // willTrigger() also asks the ancestors, so the leaf's answer depends on the root having been
    // cleared.
    EXPECT_FALSE(leaf->willTrigger(u"gone"));
}

TEST(EventDispatcher, TypesThatShareALookUpBitStayApart) {
    // Same length, first and last unit: the same bit of the quick filter.
    auto d = std::make_shared<EventDispatcher>();
    std::vector<std::string> heard;
    d->addEventListener(u"axc", [&](Event&) { heard.push_back("axc"); });
    Event other(u"ayc");
    d->dispatchEvent(other);
    EXPECT_TRUE(heard.empty());
    EXPECT_FALSE(d->hasEventListener(u"ayc"));
    // Many types, so that the table of types grows.
    for (int i = 0; i < 200; ++i) d->addEventListener(u"t" + std::u16string(1, char16_t(u'A' + i)), [&, i](Event&) {
        heard.push_back(std::to_string(i));
    });
    Event last(u"t" + std::u16string(1, char16_t(u'A' + 199)));
    d->dispatchEvent(last);
    Event first(u"axc");
    d->dispatchEvent(first);
    EXPECT_EQ(heard, (std::vector<std::string>{"199", "axc"}));
}

TEST(EventDispatcher, LongListsKeepOrderIdentityAndSnapshots) {
    auto d = std::make_shared<EventDispatcher>();
    struct Owner : flash::Object {
        std::vector<int>* calls;
        int id = 0;
        void on(Event&) { calls->push_back(id); }
    };
    std::vector<int> calls;
    std::vector<std::shared_ptr<Owner>> owners;
    auto owner = [&](int id) {
        owners.push_back(std::make_shared<Owner>());
        owners.back()->calls = &calls;
        owners.back()->id = id;
        return owners.back().get();
    };
    // Priorities rising and falling, more listeners than a list keeps without an index.
    for (int i = 0; i < 40; ++i) d->addEventListener(u"x", owner(i), &Owner::on, false, i % 3);
    // Adding a known listener again does not change its priority either. Had 7 been taken over,
    // all would rank equal and the calls would come in plain order from 0.
    for (int i = 0; i < 40; ++i) d->addEventListener(u"x", owners[i].get(), &Owner::on, false, 7);  // ignored
    d->removeEventListener(u"x", owners[4].get(), &Owner::on);
    // Owner 4 had priority 1 before as well (4 % 3), but a new registration goes behind its
    // equals, so it is now called after 37.
    d->addEventListener(u"x", owners[4].get(), &Owner::on, false, 1);  // back in, last of its priority
    owners[10].reset();                                                // a dead owner is skipped
    Event e(u"x");
    d->dispatchEvent(e);
    std::vector<int> expected;
    for (int i = 0; i < 40; ++i)
        if (i % 3 == 2) expected.push_back(i);
    for (int i = 0; i < 40; ++i)
        if (i % 3 == 1 && i != 4 && i != 10) expected.push_back(i);
    expected.push_back(4);
    for (int i = 0; i < 40; ++i)
        if (i % 3 == 0) expected.push_back(i);
    EXPECT_EQ(calls, expected);

    // Changes made during a dispatch show in the next one only.
    Owner* late = owner(40);
    // Priority 99 makes this listener run before the others, so its changes are in place before
    // owner 0 has its turn. Owner 0 must still be called once in this dispatch, and owner 40 not
    // at all.
    d->addEventListener(u"x", [&](Event&) {
        d->removeEventListener(u"x", owners[0].get(), &Owner::on);
        d->addEventListener(u"x", late, &Owner::on, false, 9);
    }, false, 99);
    calls.clear();
    Event during(u"x");
    d->dispatchEvent(during);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), 0), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), 40), 0);
    calls.clear();
    Event after(u"x");
    d->dispatchEvent(after);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), 0), 0);
    // The changing listener runs again here, but its removal finds nothing and its addition is a
    // duplicate. It logs no call itself, so owner 40 with priority 9 comes first in the log.
    EXPECT_EQ(calls.front(), 40);
}

TEST(EventDispatcher, TheFlowStaysAliveWhenAListenerDropsIt) {
    auto root = std::make_shared<Node>("root");
    auto leaf = std::make_shared<Node>("leaf", root.get());
    Recorder r;
    std::weak_ptr<Node> rootAlive = root, leafAlive = leaf;
    leaf->addEventListener(u"b", [&](Event&) {
        // This frees the node whose listener is running, unless the dispatch holds its own
        // references. It must hold the parent too, as the leaf's link to it is a raw pointer.
        leaf.reset();
        root.reset();
    });
    rootAlive.lock()->addEventListener(u"b", &r, &Recorder::onEvent);
    Event e(u"b", true);
    leaf->dispatchEvent(e);  // the listener drops the only references to both
    EXPECT_EQ(r.log, (std::vector<std::string>{"root:3"}));
    // What the dispatch holds must be let go when it returns, so both nodes are gone by now.
    EXPECT_TRUE(rootAlive.expired());
    EXPECT_TRUE(leafAlive.expired());
}

TEST(EventDispatcher, ADispatcherNoSharedPointerOwnsStillDispatches) {
    // A dispatcher on the stack has no shared owner, so the dispatch cannot take a reference to
    // keep it alive and must manage without one.
    EventDispatcher d;
    int hits = 0;
    d.addEventListener(u"x", [&](Event&) { ++hits; });
    Event e(u"x");
    EXPECT_TRUE(d.dispatchEvent(e));
    EXPECT_EQ(hits, 1);
}

TEST(EventDispatcher, AnErrorEventThatNobodyHearsIsThrownAsItsErrorEvent) {
    using flash::events::ErrorEvent;
    using flash::events::IOErrorEvent;
    struct Case {
        const char* what;
        std::function<void(Node& parent, Node& target)> listen;
        std::function<std::shared_ptr<Event>()> event;
        bool thrown;
    };
    const auto ioError = [] { return std::make_shared<IOErrorEvent>(IOErrorEvent::IO_ERROR, false, false, u"gone", 2032); };
    const auto nothing = [](Node&, Node&) {};
    // Any listener for the type along the flow counts as hearing it, even a capture listener on
    // the parent of an event that does not bubble. What matters is the class of the event and not
    // its type text: an ErrorEvent with a type of its own is thrown, whereas a plain Event named
    // "ioError" is not.
    const std::vector<Case> cases = {
        {"no listener", nothing, ioError, true},
        {"a listener of another type", [](Node&, Node& t) { t.addEventListener(Event::COMPLETE, [](Event&) {}); }, ioError, true},
        {"a listener on the target", [](Node&, Node& t) { t.addEventListener(IOErrorEvent::IO_ERROR, [](Event&) {}); }, ioError, false},
        {"a capture listener above it", [](Node& p, Node&) { p.addEventListener(IOErrorEvent::IO_ERROR, [](Event&) {}, true); },
         ioError, false},
        {"an error of its own type", nothing, [] { return std::make_shared<ErrorEvent>(u"SELECTLIST_LOAD_ERROR", false, false, u"t", 0); },
         true},
        {"a plain event", nothing, [] { return std::make_shared<Event>(u"ioError"); }, false},
        {"an uncaught-error event", nothing, [] { return std::make_shared<flash::events::UncaughtErrorEvent>(); }, false},
    };
    for (const auto& c : cases) {
        Node parent("parent");
        Node target("target", &parent);
        c.listen(parent, target);
        // Each case builds its event afresh, so no target or state carries over from an earlier
        // dispatch.
        auto event = c.event();
        try {
            target.dispatchEvent(*event);
            EXPECT_FALSE(c.thrown) << c.what;
        } catch (const ErrorEvent& e) {
            EXPECT_TRUE(c.thrown) << c.what;
            const auto& sent = static_cast<const ErrorEvent&>(*event);
            EXPECT_EQ(e.type(), sent.type()) << c.what;
            EXPECT_EQ(e.text(), sent.text()) << c.what;
            EXPECT_EQ(e.errorID(), sent.errorID()) << c.what;
        }
        EventDispatcher::takeErrorOrigin();
    }
}

TEST(EventDispatcher, AFunctionGivenACopyOfAnUnownedEventSeesItsTargetsAndItsStopsCount) {
    flash::Player player;
    auto root = flash::create<Node>("root");
    auto leaf = flash::create<Node>("leaf", root.get());
    std::shared_ptr<Event> seen;
    EventDispatcher* target = nullptr;
    EventDispatcher* current = nullptr;
    leaf->addEventListener(u"poke", flash::makeFunction([&](std::span<const flash::Value> args) {
                               // A script function may keep its argument, which an event on the
                               // stack cannot allow, so it is given a shared copy. The targets are
                               // read here, while the dispatch is still under way.
                               seen = args[0].as<Event>();
                               target = seen->target();
                               current = seen->currentTarget();
                               seen->stopPropagation();
                               seen->preventDefault();
                               return flash::Value();
                           }));
    bool bubbled = false;
    root->addEventListener(u"poke", [&](Event&) { bubbled = true; });
    // The event both bubbles and is cancelable, as otherwise neither the stop nor the prevented
    // default made on the copy could show on the original.
    Event e(u"poke", true, true);  // on the stack, as input events are
    leaf->dispatchEvent(e);
    ASSERT_TRUE(seen);
    EXPECT_NE(seen.get(), &e);
    EXPECT_EQ(target, leaf.get());
    EXPECT_EQ(current, leaf.get());
    EXPECT_FALSE(bubbled);
    EXPECT_TRUE(e.isDefaultPrevented());
}

TEST(EventDispatcher, AnAggregatedDispatcherNamesItsTargetWhileTheTargetLives) {
    auto outer = std::make_shared<EventDispatcher>();
    // The inner dispatcher is given the outer one as the target to name in its events. It must not
    // own it, as the reset further down has to destroy it.
    auto inner = std::make_shared<EventDispatcher>(outer);
    // Kept for comparing addresses after the object is gone; it must not be dereferenced then.
    EventDispatcher* const outerAt = outer.get();
    std::vector<std::pair<EventDispatcher*, EventDispatcher*>> seen;
    inner->addEventListener(u"done", [&](Event& e) { seen.emplace_back(e.target(), e.currentTarget()); });
    int outerHeard = 0;
    outer->addEventListener(u"done", [&](Event&) { ++outerHeard; });
    Event e(u"done");
    inner->dispatchEvent(e);
    Event unheard(u"other");
    inner->dispatchEvent(unheard);
    EXPECT_EQ(unheard.target(), outerAt);
    EXPECT_EQ(outerHeard, 0) << "the listeners are the dispatcher's own";
    outer.reset();
    Event later(u"done");
    inner->dispatchEvent(later);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], std::make_pair(outerAt, outerAt));
    EXPECT_EQ(seen[1], std::make_pair(inner.get(), inner.get())) << "with its target gone, the dispatcher names itself";
}
