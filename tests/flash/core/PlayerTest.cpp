/*
 * Drives the player by hand on its virtual clock and checks what runs, when and in which order:
 * frame phases, timeouts, intervals, Timer objects, uncaught errors and I/O polling. The timing
 * functions take no player; they work on the one that is running, so a test creates its Player
 * before it schedules anything. Callbacks run inside advance() or runUntil() and record themselves
 * in local variables, which are then compared with the expected order.
 */
#include <gtest/gtest.h>

#include "flash/core/Player.h"
#include "flash/events/EventDispatcher.h"
#include "flash/events/TimerEvent.h"
#include "flash/utils/Timer.h"
#include "flash/utils/Timing.h"
#include "flash/events/UncaughtErrorEvent.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

using flash::Player;
using flash::events::Event;

TEST(Player, FramePhasesRunInOrder) {
    Player player(Player::Clock::Virtual, 10);
    std::vector<std::string> log;
    struct Handler : flash::FrameHandler {
        std::vector<std::string>* log;
        void advanceTimelines() override { log->push_back("advance"); }
        void constructFrame() override { log->push_back("construct"); }
        void runFrameScripts() override { log->push_back("scripts"); }
        void renderFrame() override { log->push_back("draw"); }
    } handler;
    // The pointer has no value until this line, so it must be set before the player can call the
    // handler.
    handler.log = &log;
    player.addFrameHandler(&handler);
    auto d = std::make_shared<flash::events::EventDispatcher>();
    for (const auto* t : {&Event::ENTER_FRAME, &Event::FRAME_CONSTRUCTED, &Event::EXIT_FRAME, &Event::RENDER}) {
        const std::string name(t->begin(), t->end());
        // The name is captured by value because it ends with this round of the loop, while the
        // listener runs later.
        d->addEventListener(*t, [&log, name](Event&) { log.push_back(name); });
    }
    // Asks for the render event, which then comes after exitFrame and before the drawing. The
    // expected log names each phase once, so advance(100) has to run exactly one frame.
    player.invalidate();
    player.advance(100);
    // The handler is declared after the player and so is destroyed first; removing it keeps the
    // player from holding a dead pointer.
    player.removeFrameHandler(&handler);
    EXPECT_EQ(log, (std::vector<std::string>{"advance", "enterFrame", "construct", "frameConstructed", "scripts",
                                             "exitFrame", "render", "draw"}));
}

TEST(Player, TimeoutsNeverFireInsideTheCallThatSetThem) {
    Player player;
    std::vector<int> order;
    // Both delays are 0, so only the order of scheduling decides: the first callback logs 2, the
    // second 1.
    const uint32_t a = flash::utils::setTimeout([&] { order.push_back(2); }, 0);
    const uint32_t b = flash::utils::setTimeout([&] { order.push_back(1); }, 0);
    EXPECT_NE(a, 0u);
    EXPECT_NE(a, b);
    EXPECT_TRUE(order.empty());
    const uint32_t c = flash::utils::setTimeout([&] { order.push_back(99); }, 5);
    flash::utils::clearTimeout(c);
    player.advance(10);
    EXPECT_EQ(order, (std::vector<int>{2, 1}));
}

TEST(Player, TimersFireInDueOrderOnTheVirtualClock) {
    Player player;
    std::vector<std::string> order;
    flash::utils::setTimeout([&] { order.push_back("300"); }, 300);
    flash::utils::setTimeout([&] { order.push_back("100"); }, 100);
    int ticks = 0;
    // Ticks fall at 50, 100, 150, 200 and 250; one due exactly at the end of the advance still
    // fires, which makes 5.
    const uint32_t interval = flash::utils::setInterval([&] { ++ticks; }, 50);
    player.advance(250);
    EXPECT_EQ(order, (std::vector<std::string>{"100"}));
    EXPECT_EQ(ticks, 5);
    EXPECT_EQ(flash::utils::getTimer(), 250);
    flash::utils::clearInterval(interval);
    player.advance(100);
    EXPECT_EQ(ticks, 5);
    EXPECT_EQ(order.size(), 2u);
}

TEST(Player, TimerCountsAndCompletes) {
    Player player;
    auto timer = flash::create<flash::utils::Timer>(100, 3);
    std::vector<std::string> events;
    // The listeners take the timer by reference. A copied shared pointer would let the timer own
    // itself through its listener and never be freed.
    timer->addEventListener(flash::events::TimerEvent::TIMER, [&](Event&) { events.push_back("t" + std::to_string(timer->currentCount())); });
    timer->addEventListener(flash::events::TimerEvent::TIMER_COMPLETE, [&](Event&) { events.push_back("done"); });
    timer->start();
    player.advance(1000);
    EXPECT_EQ(events, (std::vector<std::string>{"t1", "t2", "t3", "done"}));
    EXPECT_FALSE(timer->running());
    EXPECT_THROW(flash::utils::Timer(-1), flash::RangeError);
}

TEST(Player, UncaughtErrorsDoNotEndTheLoop) {
    Player player;
    int after = 0, reported = 0;
    player.setUncaughtHandler([&](std::exception_ptr, std::weak_ptr<flash::Object>) { ++reported; });
    // The error comes one millisecond before the second timeout within the same advance(), so that
    // timeout fires only if the loop goes on after reporting.
    flash::utils::setTimeout([] { throw flash::Error(u"x"); }, 1);
    flash::utils::setTimeout([&] { ++after; }, 2);
    player.advance(10);
    EXPECT_EQ(reported, 1);
    EXPECT_EQ(after, 1);
}

TEST(Player, ManyTimersFireInDueThenSchedulingOrder) {
    Player player;
    std::vector<int> fired;
    std::vector<std::pair<int, int>> expected;  // (delay, scheduling index)
    for (int i = 0; i < 300; ++i) {
        // 37 and 50 share no factor, so every delay from 0 to 49 comes up six times, at indices 50
        // apart. Sorting the pairs orders by delay and then by index.
        const int delay = (i * 37) % 50;  // many equal delays, scheduled out of order
        expected.emplace_back(delay, i);
        flash::utils::setTimeout([&fired, i] { fired.push_back(i); }, delay);
    }
    std::sort(expected.begin(), expected.end());
    player.advance(100);
    // The loop below reads both lists by the same index, so their sizes must match first.
    ASSERT_EQ(fired.size(), expected.size());
    for (size_t k = 0; k < fired.size(); ++k) EXPECT_EQ(fired[k], expected[k].second) << k;
}

TEST(Player, RunningTimerThatNothingHoldsKeepsFiringUntilStopped) {
    Player player;
    int ticks = 0;
    std::weak_ptr<flash::utils::Timer> weak;
    {
        auto timer = flash::create<flash::utils::Timer>(10);
        timer->addEventListener(flash::events::TimerEvent::TIMER, [&](Event& e) {
            // Reaches the timer through the event, because the local pointer is gone by the time
            // the ticks come. Without the stop, advance(100) would bring ten ticks instead of
            // three.
            if (++ticks == 3) e.targetAs<flash::utils::Timer>()->stop();
        });
        timer->start();
        weak = timer;
    }
    player.advance(100);
    EXPECT_EQ(ticks, 3);
    EXPECT_TRUE(weak.expired());  // released by the player once stopped
}

TEST(Player, TimerOutlivingItsPlayerIsHarmless) {
    auto timer = flash::create<flash::utils::Timer>(10);
    {
        Player player;
        timer->start();
        Player other;  // a newer player must not be asked to cancel the first one's timer
        (void)other;
    }
    // Both players are gone by now, so the timer is released with none running.
    timer.reset();
    Player later;
    later.advance(50);
}

TEST(Player, UncaughtErrorsGoOutAsEventsAndPreventDefaultSilencesThem) {
    Player player;
    std::vector<std::u16string> texts;
    player.uncaughtErrorEvents().addEventListener(
        flash::events::UncaughtErrorEvent::UNCAUGHT_ERROR, [&](Event& e) {
            // The cast holds because this listener is registered for UNCAUGHT_ERROR alone.
            texts.push_back(static_cast<flash::events::UncaughtErrorEvent&>(e).errorText());
            e.preventDefault();
        });
    flash::utils::setTimeout([] { throw flash::TypeError(u"Error #1009: null", 1009); }, 1);
    // A standard C++ exception has no class name from the runtime, so its text is reported under
    // plain "Error".
    flash::utils::setTimeout([] { throw std::runtime_error("plain"); }, 2);
    player.advance(10);
    EXPECT_EQ(texts, (std::vector<std::u16string>{u"TypeError: Error #1009: null", u"Error: plain"}));
}

TEST(Player, TimerDelayChangeRestartsAndResetClearsTheCount) {
    Player player;
    auto timer = flash::create<flash::utils::Timer>(100);
    std::vector<double> at;
    timer->addEventListener(flash::events::TimerEvent::TIMER, [&](Event&) { at.push_back(player.timeMs()); });
    timer->start();
    // One tick at 100, then half of the next delay passes. Those 50 ms are dropped by setDelay, so
    // the next tick comes at 150 + 30.
    player.advance(150);
    timer->setDelay(30);  // restarts from now: next ticks at 180 and 210
    player.advance(70);
    EXPECT_EQ(at, (std::vector<double>{100, 180, 210}));
    EXPECT_EQ(timer->currentCount(), 3);
    timer->setRepeatCount(2);  // already past it: the timer stops
    EXPECT_FALSE(timer->running());
    timer->reset();
    EXPECT_EQ(timer->currentCount(), 0);
    EXPECT_THROW(timer->setDelay(std::numeric_limits<double>::infinity()), flash::RangeError);
}

// An idle source listed before a busy one must not take the busy one's wait away, or the virtual
// clock runs far ahead of I/O that is still on its way.
TEST(Player, ABusySourceGetsTheIoWaitEvenBehindAnIdleOne) {
    struct Source : flash::IoSource {
        bool isBusy = false;
        std::vector<int> waits;
        bool busy() const override { return isBusy; }
        void poll(int waitMs) override {
            // Only a busy source keeps its waits, so the count below cannot be met by calls made
            // to an idle one.
            if (isBusy) waits.push_back(waitMs);
        }
    } idle, busy;
    busy.isBusy = true;
    Player player(Player::Clock::Virtual, 25);
    player.setIoWait(7);
    player.addIoSource(&idle);
    player.addIoSource(&busy);
    const auto waited = [&] { return std::count(busy.waits.begin(), busy.waits.end(), 7); };
    // The condition counts waits of exactly 7, the value given to setIoWait. Other waits do not
    // count, so true means the busy source got the full wait three times before the limit ran out.
    EXPECT_TRUE(player.runUntil([&] { return waited() >= 3; }, 1000));
    player.removeIoSource(&idle);
    player.removeIoSource(&busy);
}
