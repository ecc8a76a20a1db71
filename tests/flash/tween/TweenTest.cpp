/*
 * Drives tweens from a virtual-clock Player, so advance() replaces real waiting and a test can
 * name the exact value a property has at a given millisecond. The pattern is to build a target,
 * start a tween on it, advance the clock, then read the target back together with callback
 * counters and Tween::isTweening. A live Player has to exist before a tween is started, because
 * its frames move the tween. The easing curves are plain functions from time to progress and are
 * checked without a clock. Most tween tests use linear easing to keep the expected values simple
 * fractions.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "flash/core/Error.h"
#include "flash/core/Player.h"
#include "flash/display/Sprite.h"
#include "flash/events/EventDispatcher.h"
#include "flash/filters/BlurFilter.h"
#include "flash/filters/GlowFilter.h"
#include "flash/tween/Easing.h"
#include "flash/tween/Tween.h"

using flash::Player;
using flash::Value;
using flash::tween::Easing;
using flash::tween::Tween;
using flash::tween::TweenVars;

namespace {
double x(const std::shared_ptr<flash::Object>& o) {
    return o->getProperty(u"x").toNumber();
}
// Both properties exist from the start, so a tween of either one has a number to begin from.
std::shared_ptr<flash::Object> at(double value) {
    return flash::newObject({{u"x", Value(value)}, {u"y", Value(0)}});
}
}  // namespace

TEST(Easing, EveryCurveRunsFromZeroToOne) {
    using Curve = double (*)(double);
    for (Curve f : {Easing::linear, Easing::quadIn, Easing::quadOut, Easing::quadInOut, Easing::cubicIn,
                    Easing::cubicOut, Easing::cubicInOut, Easing::quartIn, Easing::quartOut, Easing::quartInOut,
                    Easing::quintIn, Easing::quintOut, Easing::quintInOut, Easing::sineIn, Easing::sineOut,
                    Easing::sineInOut, Easing::expoIn, Easing::expoOut, Easing::expoInOut, Easing::circIn,
                    Easing::circOut, Easing::circInOut, Easing::backIn, Easing::backOut, Easing::backInOut,
                    Easing::elasticIn, Easing::elasticOut, Easing::elasticInOut, Easing::bounceIn, Easing::bounceOut,
                    Easing::bounceInOut}) {
        // The loose tolerance admits curves that only come close to their ends: 2^(10(t-1)), for
        // instance, gives about 0.00098 at t = 0.
        EXPECT_NEAR(f(0), 0, 1e-3);
        EXPECT_NEAR(f(1), 1, 1e-3);
    }
    // Squaring gives 0.5 * 0.5 = 0.25 for the slow start; the mirrored curve gives 1 - 0.25 =
    // 0.75.
    EXPECT_DOUBLE_EQ(Easing::quadIn(0.5), 0.25);
    EXPECT_DOUBLE_EQ(Easing::quadOut(0.5), 0.75);
    // An in-out curve joins two mirrored halves, so it has to cross the middle at one half.
    for (auto f : {Easing::quadInOut, Easing::sineInOut, Easing::cubicInOut, Easing::circInOut})
        EXPECT_NEAR(f(0.5), 0.5, 1e-12);
    EXPECT_LT(Easing::backIn(0.2), 0);     // pulls back before it goes
    EXPECT_GT(Easing::backOut(0.8), 1);    // overshoots before it settles
    EXPECT_GT(Easing::elasticOut(0.2), 1);
}

TEST(Tween, ToMovesOnTheFramesAndEndsExactly) {
    // Ten frames a second: advance() takes milliseconds, and a frame falls on each multiple of
    // 100.
    Player player(Player::Clock::Virtual, 10);
    auto target = at(0);
    int updates = 0, completes = 0;
    auto tween = Tween::to(target, 1.0,
                           {.properties = {{u"x", 100}, {u"y", -10}},
                            .ease = Easing::linear,
                            .onUpdate = [&] { ++updates; },
                            .onComplete = [&] { ++completes; }});
    // The tween is registered inside to(), before any frame has run.
    EXPECT_TRUE(Tween::isTweening(target.get()));
    EXPECT_EQ(x(target), 0);  // nothing moves inside the call
    player.advance(500);
    EXPECT_NEAR(x(target), 50, 1e-9);
    // This goes 100 ms past the end. The frame at 1100 ms must neither overshoot x nor add an
    // eleventh update.
    player.advance(600);
    // Compared exactly, unlike the midpoint: the last step has to land on the given end value,
    // without rounding error.
    EXPECT_EQ(x(target), 100);
    EXPECT_EQ(target->getProperty(u"y").toNumber(), -10);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(updates, 10);  // frames at 100 ms .. 1000 ms
    EXPECT_FALSE(Tween::isTweening(target.get()));
    EXPECT_FALSE(tween->isActive());
}

TEST(Tween, DelayWaitsAndReadsTheStartWhenItBegins) {
    Player player(Player::Clock::Virtual, 10);
    auto target = at(0);
    // The returned handle is dropped here, and the tween still runs.
    Tween::to(target, 1.0, {.properties = {{u"x", 100}}, .delay = 0.5, .ease = Easing::linear});
    player.advance(300);
    EXPECT_EQ(x(target), 0);
    target->setProperty(u"x", Value(50));  // moved during the delay: the tween starts from here
    player.advance(700);                   // 0.5 s into the tween
    // The start is 50 and half of the remaining distance is covered: 50 + (100 - 50) * 0.5 = 75. A
    // start read at the call would give 50.
    EXPECT_NEAR(x(target), 75, 1e-9);
    EXPECT_TRUE(Tween::isTweening(target.get()));
}

TEST(Tween, FromShowsTheStartAtOnceAndReturns) {
    Player player(Player::Clock::Virtual, 10);
    auto target = at(20);
    // from() swaps the roles: the given 0 is the start, and the current 20 is remembered as the
    // end.
    Tween::from(target, 0.5, {.properties = {{u"x", 0}}, .ease = Easing::linear});
    EXPECT_EQ(x(target), 0);
    player.advance(300);
    // 300 of 500 ms is 0.6 of the way from 0 to 20, which is 12.
    EXPECT_NEAR(x(target), 12, 1e-9);
    player.advance(300);
    EXPECT_EQ(x(target), 20);
}

TEST(Tween, YoyoAndRepeat) {
    Player player(Player::Clock::Virtual, 10);
    auto target = at(0);
    int completes = 0;
    // A repeat of 1 means one run more than the first, so the whole lasts 2 s, and yoyo plays the
    // second run backwards.
    Tween::to(target, 1.0,
              {.properties = {{u"x", 100}}, .ease = Easing::linear, .onComplete = [&] { ++completes; }, .repeat = 1,
               .yoyo = true});
    player.advance(1500);
    EXPECT_NEAR(x(target), 50, 1e-9);  // half-way back
    // Completion belongs to the whole series; the end of the first run at 1000 ms must not report
    // it.
    EXPECT_EQ(completes, 0);
    player.advance(600);
    // This is the check that proves yoyo: a plain repeat would also stand at 50 after 1500 ms, but
    // would end at 100.
    EXPECT_EQ(x(target), 0);  // an odd number of yoyo repeats ends at the start
    EXPECT_EQ(completes, 1);

    auto forever = at(0);
    // A repeat of -1 never runs out: 10000 ms covers fifty runs of 200 ms. Only kill() ends it
    // here, so the handle is kept.
    auto loop = Tween::to(forever, 0.2, {.properties = {{u"x", 10}}, .ease = Easing::linear, .repeat = -1});
    player.advance(10000);
    EXPECT_TRUE(loop->isActive());
    loop->kill();
    player.advance(100);
    EXPECT_FALSE(Tween::isTweening(forever.get()));
}

TEST(Tween, KillTweensOfStopsWhereItStandsWithoutCompleting) {
    Player player(Player::Clock::Virtual, 10);
    auto target = at(0), other = at(0);
    int completes = 0;
    Tween::to(target, 1.0, {.properties = {{u"x", 100}}, .ease = Easing::linear, .onComplete = [&] { ++completes; }});
    // A second tween on the same object but another property, so killing by target has more than
    // one to find.
    Tween::to(target, 1.0, {.properties = {{u"y", 100}}, .ease = Easing::linear});
    Tween::to(other, 1.0, {.properties = {{u"x", 100}}, .ease = Easing::linear});
    player.advance(300);
    Tween::killTweensOf(target.get());
    EXPECT_FALSE(Tween::isTweening(target.get()));
    EXPECT_TRUE(Tween::isTweening(other.get()));
    player.advance(1000);
    // 300 of 1000 ms were played, so x stays at 30, neither jumping to the end nor returning to
    // the start.
    EXPECT_NEAR(x(target), 30, 1e-9);
    EXPECT_EQ(x(other), 100);
    EXPECT_EQ(completes, 0);
}

TEST(Tween, KillAllStopsEveryTweenWhereItStandsAndStopsHearingFrames) {
    Player player(Player::Clock::Virtual, 10);
    auto a = at(0), b = at(0);
    int completes = 0;
    Tween::to(a, 1.0, {.properties = {{u"x", 100}}, .ease = Easing::linear, .onComplete = [&] { ++completes; }});
    // Still inside its delay when killAll() comes at 300 ms, so waiting tweens are covered as well
    // as running ones.
    Tween::to(b, 1.0, {.properties = {{u"x", 100}}, .delay = 0.5, .ease = Easing::linear});
    player.advance(300);
    // Without a listener here, the empty list after killAll() would prove nothing.
    ASSERT_FALSE(flash::events::EventDispatcher::broadcastTargets(u"enterFrame").empty());
    Tween::killAll();
    EXPECT_TRUE(flash::events::EventDispatcher::broadcastTargets(u"enterFrame").empty());
    EXPECT_FALSE(Tween::isTweening(a.get()) || Tween::isTweening(b.get()));
    player.advance(1000);
    EXPECT_NEAR(x(a), 30, 1e-9);
    EXPECT_EQ(x(b), 0);
    EXPECT_EQ(completes, 0);
    // New tweens run as before.
    Tween::to(b, 0.5, {.properties = {{u"x", 50}}, .ease = Easing::linear});
    // Reaching 50 shows that a new tween takes up listening for frames again after killAll() ended
    // it.
    player.advance(600);
    EXPECT_EQ(x(b), 50);
}

TEST(Tween, ADeadTargetEndsItsTweenAndAFailingCallbackSparesTheOthers) {
    Player player(Player::Clock::Virtual, 10);
    int reported = 0;
    // Errors thrown by callbacks during a frame arrive here instead of leaving advance().
    player.setUncaughtHandler([&](std::exception_ptr, std::weak_ptr<flash::Object>) { ++reported; });
    int updatesOfDead = 0;
    auto doomed = at(0);
    // The callback captures the counter and not the object, so the test's own pointer decides how
    // long the target lives.
    Tween::to(doomed, 1.0, {.properties = {{u"x", 100}}, .onUpdate = [&] { ++updatesOfDead; }});
    auto failing = at(0), healthy = at(0);
    Tween::to(failing, 0.5, {.properties = {{u"x", 1}}, .onUpdate = [] { throw flash::Error(u"boom"); }});
    Tween::to(healthy, 0.5, {.properties = {{u"x", 1}}});
    player.advance(100);
    // Taken after one frame, so later updates can be told from those made while the target was
    // alive.
    const int before = updatesOfDead;
    doomed.reset();
    player.advance(1000);
    EXPECT_EQ(updatesOfDead, before);
    EXPECT_EQ(x(healthy), 1);
    // Only a minimum is required; how often the failing callback is run and reported is left open.
    EXPECT_GE(reported, 1);
}

TEST(Tween, TweensOfAPlayerThatIsGoneStop) {
    // Declared outside the block so that the target outlives the first player and can be inspected
    // afterwards.
    auto target = at(0);
    {
        Player first(Player::Clock::Virtual, 10);
        Tween::to(target, 1.0, {.properties = {{u"x", 100}}, .ease = Easing::linear});
        first.advance(200);
    }
    EXPECT_FALSE(Tween::isTweening(target.get()));
    const double where = x(target);
    Player second(Player::Clock::Virtual, 10);
    second.advance(2000);  // a new clock starting at 0 must not drive the old tween
    EXPECT_EQ(x(target), where);
}

TEST(Tween, ANewerTweenTakesOverTheNamedPropertiesOfRunningAndWaitingOnes) {
    Player player(Player::Clock::Virtual, 10);
    auto target = flash::newObject({{u"x", Value(0)}, {u"y", Value(0)}, {u"alpha", Value(0.5)}});
    int firstDone = 0, waitingDone = 0, lastDone = 0;
    // x and y running, alpha waiting for its delay.
    Tween::to(target, 1.0, {.properties = {{u"x", 100}, {u"y", 100}}, .ease = Easing::linear, .onComplete = [&] { ++firstDone; }});
    // Would run from 500 to 700 ms, so it is still waiting when the next tween claims alpha at 200
    // ms.
    Tween::to(target, 0.2, {.properties = {{u"alpha", 1}}, .delay = 0.5, .onComplete = [&] { ++waitingDone; }});
    player.advance(200);
    // Takes x from the first (which keeps y and its completion) and alpha from the waiting one (left
    // with nothing, it ends without completing).
    Tween::to(target, 0.5, {.properties = {{u"x", -50}, {u"alpha", 0}}, .delay = 0.1, .ease = Easing::linear,
                            .onComplete = [&] { ++lastDone; }});
    // The newest tween runs from 300 to 800 ms and the first until 1000 ms. Had the first kept x,
    // it would write last and leave 100 instead of -50.
    player.advance(1500);
    EXPECT_EQ(x(target), -50);
    EXPECT_EQ(target->getProperty(u"y").toNumber(), 100);
    EXPECT_EQ(target->getProperty(u"alpha").toNumber(), 0);
    EXPECT_EQ(firstDone, 1);
    // Only this counter shows that the waiting tween lost alpha: it would have finished before 800
    // ms, so the final alpha would be 0 either way.
    EXPECT_EQ(waitingDone, 0);
    EXPECT_EQ(lastDone, 1);
}

TEST(Tween, TheBlurPairMovesTheObjectsBlurFilterAndLeavesItsOtherFilters) {
    Player player(Player::Clock::Virtual, 10);
    auto sprite = flash::create<flash::display::Sprite>();
    sprite->setFilters({flash::create<flash::filters::GlowFilter>()});
    // Searches the list anew at each call, since the tween may add or remove the filter between
    // frames. The pointer is good only while the sprite holds that filter.
    const auto blur = [&]() -> const flash::filters::BlurFilter* {
        for (const auto& f : sprite->activeFilters())
            if (auto* b = dynamic_cast<const flash::filters::BlurFilter*>(f.get())) return b;
        return nullptr;
    };
    Tween::to(sprite, 1.0, {.properties = {{u"blurX", 20}, {u"blurY", 4}}, .ease = Easing::linear});
    player.advance(500);
    // Asserted because the next lines dereference it. The sprite had no blur, so both values count
    // up from 0 and stand at half after 500 ms.
    ASSERT_NE(blur(), nullptr);
    EXPECT_NEAR(blur()->blurX, 10, 1e-9);
    EXPECT_NEAR(blur()->blurY, 2, 1e-9);
    EXPECT_EQ(sprite->activeFilters().size(), 2u);
    player.advance(600);
    EXPECT_EQ(blur()->blurX, 20);
    // Back to 0 and 0: the blur leaves, the glow stays.
    Tween::to(sprite, 0.5, {.properties = {{u"blurX", 0}, {u"blurY", 0}}});
    // No easing is given for the way back, so only the presence of the filter is checked midway,
    // not its amounts.
    player.advance(300);
    EXPECT_NE(blur(), nullptr);
    player.advance(300);
    EXPECT_EQ(blur(), nullptr);
    ASSERT_EQ(sprite->activeFilters().size(), 1u);
    EXPECT_NE(dynamic_cast<const flash::filters::GlowFilter*>(sprite->activeFilters()[0].get()), nullptr);
}
