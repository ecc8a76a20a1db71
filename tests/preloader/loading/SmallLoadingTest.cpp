// The small and register loading views: the 7000 ms reveal, the exit that waits for the logo's
// last frame (and a second exit that replaces the first), the percentage text, the resize rule,
// a frame rate of 0, and the register clip chosen per edition and site.
#include <gtest/gtest.h>

#include <limits>

#include "com/jostrel/ui/ComponentSetting.h"
#include "flash/core/Utf8.h"
#include "flash/display/MovieClip.h"
#include "loading/LoadingArt.h"
#include "loading/RegisterLoading.h"
#include "loading/SmallLoading.h"
#include "preloader/loading/LoadingFixture.h"

namespace {

using edition::EditionId;
using flash::Value;
using loading::LoadingArt;
using loading::RegisterLoading;
using loading::SmallLoading;
using loading_test::Calls;
using loading_test::LoadingFixture;

// Each test starts with the view's own art loaded. Both helpers look inside loadingMc, so they
// work only while the view still holds that clip, which a finished exit releases.
class SmallLoadingTest : public ::testing::Test, protected LoadingFixture {
protected:
    SmallLoadingTest() { loadOwnArt(); }
    std::shared_ptr<flash::display::DisplayObject> percentage(const std::shared_ptr<SmallLoading>& view) {
        return LoadingArt::child<flash::display::DisplayObject>(view->loadingMc().get(), u"PercentageMc");
    }
    std::string percentText(const std::shared_ptr<SmallLoading>& view) {
        auto holder = LoadingArt::child<flash::display::DisplayObjectContainer>(view->loadingMc().get(), u"PercentageMc");
        return flash::toUtf8(loading_test::textOf(holder.get(), u"txtPercent"));
    }
};

// The percentage clip exists from the first show but has no parent until the reveal, so its text
// can be read and set while nothing of it is on screen.
TEST_F(SmallLoadingTest, WithTheLogoThePercentageShowsAfterSevenSeconds) {
    auto view = SmallLoading::Instance();
    view->show(true);
    EXPECT_EQ(stage->getChildAt(stage->numChildren() - 1).get(), view.get());
    ASSERT_TRUE(view->logoMc());
    EXPECT_FALSE(view->loadingMc()->parent()) << "not in the view until the reveal";
    EXPECT_FALSE(percentage(view)->visible());
    EXPECT_EQ(percentText(view), "1");
    // 6990 ms and then 20 more check the 7000 ms limit from both sides: still absent at 6990, in
    // place at 7010.
    advance(6990);
    EXPECT_FALSE(view->loadingMc()->parent());
    advance(20);
    EXPECT_EQ(view->loadingMc()->parent(), view.get());
    EXPECT_TRUE(percentage(view)->visible());
    EXPECT_EQ(view->getChildAt(view->numChildren() - 1), view->loadingMc()) << "above the logo";
    // Backdrop over the stage, logo at its centre, percentage at its offsets from the centred place.
    EXPECT_EQ(view->logoBgMc()->width(), 1000);
    EXPECT_EQ(view->logoMc()->x(), 500);
    // A resize while the view is shown must lay everything out again from the new stage size. A
    // percentage clip 200 wide would land at (1200 - 200) / 2 + 205 = 705.
    stage->setSurfaceSize(1200, 800);
    EXPECT_EQ(view->logoBgMc()->width(), 1200);
    EXPECT_EQ(view->logoBgMc()->height(), 800);
    EXPECT_EQ(view->logoMc()->y(), 400);
    EXPECT_EQ(view->loadingMc()->x(), (1200 - view->loadingMc()->width()) / 2 + 205);
    EXPECT_EQ(view->loadingMc()->y(), (800 - view->loadingMc()->height()) / 2 + 105);
    view->dispose();
}

TEST_F(SmallLoadingTest, ExitWaitsForTheLogosLastFrameAndASecondExitReplacesTheFirst) {
    auto view = SmallLoading::Instance();
    view->show(true);
    advance(100);
    auto logo = view->logoMc();
    // The time the logo still needs: frames left, divided by 30 frames a second, in milliseconds.
    // A logo of 40 frames standing on frame 10 would need 1000 ms.
    const double wait = (logo->totalFrames() - logo->currentFrame()) / 30.0 * 1000;
    Calls first, second;
    view->exit(first.fn(), Value(u"a"));
    advance(wait / 2);
    // The second exit comes halfway through the first one's wait, so the first callback is still
    // pending and has to be dropped, not merely delayed.
    view->exit(second.fn(), Value(u"b"));
    EXPECT_EQ(first.count + second.count, 0);
    // Until the view goes, well within its first 7000 ms, the percentage stays out of sight.
    ASSERT_LT(100 + wait / 2 + wait, 7000);
    // The loop ends as soon as the view leaves its parent; wait + 100 only caps it if the exit
    // never comes. The parent is tested first because loadingMc is gone once the exit has run, and
    // the checks inside dereference it.
    for (double waited = 0; view->parent() && waited < wait + 100; waited += 20) {
        ASSERT_TRUE(view->loadingMc());
        EXPECT_FALSE(view->loadingMc()->parent()) << "revealed " << waited << " ms into the second wait";
        EXPECT_FALSE(percentage(view)->visible()) << waited;
        advance(20);
    }
    EXPECT_EQ(first.count, 0);
    EXPECT_EQ(second.count, 1);
    // The value belongs to the second call, so the replacement takes over the argument as well as
    // the function.
    EXPECT_EQ(second.last.toString(), u"b");
    EXPECT_FALSE(view->parent());
    EXPECT_FALSE(view->loadingMc()) << "released";
    // The singleton stays, built: a later show is an empty view and progress does nothing.
    EXPECT_EQ(SmallLoading::Instance(), view);
    view->show(true);
    EXPECT_EQ(view->numChildren(), 0);
    view->setProgress(5);
    // With the logo released there is nothing to wait for, so this exit calls back before it
    // returns, with no time advanced.
    Calls third;
    view->exit(third.fn());
    EXPECT_EQ(third.count, 1);
}

// With no frames left the wait is 0 ms, yet the callback still goes through the clock: a caller
// can rely on it not running inside exit while a logo is present. An exit without an argument
// hands the callback null.
TEST_F(SmallLoadingTest, OnTheLastFrameTheExitStillCallsBackAfterItReturns) {
    auto view = SmallLoading::Instance();
    view->show(true);
    view->logoMc()->gotoAndStop(Value(view->logoMc()->totalFrames()));
    Calls done;
    view->exit(done.fn());
    EXPECT_EQ(done.count, 0);
    advance(1);
    EXPECT_EQ(done.count, 1);
    EXPECT_TRUE(done.last.isNull());
}

// Frames left over the rate, in ms: (40 - 10) / 30 * 1000 = 1000. Zero, negative, NaN and infinite
// rates must all give 0, since the plain division would yield infinity, a negative time or NaN for
// the first three.
TEST(SmallLoadingWait, TheLogosRemainingFramesAtTheFrameRateAndNoWaitWithoutARate) {
    struct Case { int total, current; double rate, ms; };
    for (const auto& c : std::vector<Case>{{40, 10, 30, 1000}, {40, 40, 30, 0}, {40, 10, 0, 0}, {40, 10, -5, 0},
                                           {40, 10, std::numeric_limits<double>::quiet_NaN(), 0},
                                           {40, 10, std::numeric_limits<double>::infinity(), 0}})
        EXPECT_DOUBLE_EQ(SmallLoading::logoWaitMs(c.total, c.current, c.rate), c.ms) << c.rate;
}

// Two timers are pending here, the reveal and the exit. Running 9000 ms goes past the 7000 ms
// reveal, so a timer that outlived dispose would show up as a callback, a child or an uncaught
// error.
TEST_F(SmallLoadingTest, DisposeCancelsThePendingRevealAndExit) {
    auto view = SmallLoading::Instance();
    view->show(true);
    Calls done;
    view->exit(done.fn());
    view->dispose();
    advance(9000);
    EXPECT_EQ(done.count, 0);
    EXPECT_EQ(view->numChildren(), 0);
    EXPECT_TRUE(uncaught.empty());
}

// Without a logo neither step uses the clock: the percentage is in the view when show returns, and
// exit has called back and removed the view when it returns. No test step here advances time.
TEST_F(SmallLoadingTest, WithoutTheLogoThePercentageShowsAtOnceAndExitCallsBackInside) {
    auto view = SmallLoading::Instance();
    view->setProgress(9);  // before show: nothing
    view->show();
    EXPECT_EQ(view->loadingMc()->parent(), view.get());
    EXPECT_TRUE(percentage(view)->visible());
    view->setProgress(37);
    EXPECT_EQ(percentText(view), "37");
    // Values written by property name are turned into whole numbers by cutting off the fraction
    // toward zero, so -3.5 shows as -3 and not -4, and NaN shows as 0.
    for (const auto& [given, shown] : std::vector<std::pair<Value, std::string>>{
             {Value(42.9), "42"}, {Value(std::numeric_limits<double>::quiet_NaN()), "0"}, {Value(-3.5), "-3"}}) {
        view->setProperty(u"progress", given);
        EXPECT_EQ(percentText(view), shown);
    }
    Calls done;
    const Value args[] = {Value(done.fn()), Value(7)};
    view->callProperty(u"exit", args);
    EXPECT_EQ(done.count, 1);
    EXPECT_EQ(done.last.toInt32(), 7);
    EXPECT_FALSE(view->parent());
}

// The x offset and the mouse input vary separately: EnglishA and PortugueseB share 245 but differ
// in mouse input. For PortugueseA a clip 200 wide on the 1000 wide stage stands at 400 + 205 =
// 605.
TEST(SmallLoadingEditions, TheOffsetsAndTheMouseInputOfThePercentageClip) {
    for (const auto& [id, mixX, mouse] : std::vector<std::tuple<EditionId, int, bool>>{
             {EditionId::PortugueseA, 205, true}, {EditionId::EnglishA, 245, false}, {EditionId::PortugueseB, 245, true}}) {
        LoadingFixture f(id);
        f.loadOwnArt();
        EXPECT_EQ(SmallLoading::LOADING_MIX_X(), mixX);
        EXPECT_EQ(SmallLoading::LOADING_MIX_Y(), 105);
        auto view = SmallLoading::Instance();
        view->show();
        EXPECT_EQ(view->loadingMc()->mouseEnabled(), mouse) << int(id);
        EXPECT_EQ(view->loadingMc()->x(), (1000 - view->loadingMc()->width()) / 2 + mixX);
        view->dispose();
    }
}

// ---- the register view

TEST(RegisterLoading, TheClipAndItsBackgroundFramesFollowTheEditionAndTheSite) {
    // bg is the frame on which both background clips must stand still. In PortugueseA the site
    // changes only that frame, in EnglishA it changes the clip's class too, and both lineage-B
    // rows give RegisterLoadingMc on frame 3.
    struct Case { EditionId id; const char16_t* site; const char16_t* clip; int bg; };
    for (const auto& c : std::vector<Case>{{EditionId::PortugueseA, u"quillon_1", u"RegisterLoadingMc2", 1},
                                           {EditionId::PortugueseA, u"hulven_3", u"RegisterLoadingMc2", 2},
                                           {EditionId::EnglishA, u"tesmir_1", u"RegisterLoadingMc", 1},
                                           {EditionId::EnglishA, u"devida_2", u"RegisterLoadingMc2", 2},
                                           {EditionId::PortugueseB, u"hulven_3", u"RegisterLoadingMc", 3},
                                           {EditionId::EnglishB, u"x", u"RegisterLoadingMc", 3}}) {
        LoadingFixture f(c.id);
        f.loadOwnArt();
        // The site has to be set before instance(), because the clip is already chosen and built
        // when that call returns, without any show.
        com::jostrel::ui::ComponentSetting::SITE = Value(c.site);
        auto view = RegisterLoading::instance();
        auto clip = view->loadingMc();
        ASSERT_TRUE(clip);
        const auto expected = f.domain->getDefinition(std::u16string(u"asset.smallloading.") + c.clip);
        // Compares the class objects themselves, so the clip must come from the definition in this
        // fixture's domain and not just carry the same name.
        EXPECT_EQ(&clip->classInfo(), expected.get()) << flash::toUtf8(c.site);
        for (const auto* name : {u"bg1", u"bg2"}) {
            auto bg = LoadingArt::child<flash::display::MovieClip>(clip.get(), name);
            EXPECT_EQ(bg->currentFrame(), c.bg) << flash::toUtf8(c.site);
            EXPECT_FALSE(bg->isPlaying());
        }
        EXPECT_EQ(clip->currentFrame(), 1);
        EXPECT_FALSE(clip->mouseEnabled());
        view->dispose();
    }
}

TEST(RegisterLoading, ShowsCentredOverABlockingLayerTakesFramesAndExitClearsTheSingleton) {
    LoadingFixture f;
    f.loadOwnArt();
    auto view = RegisterLoading::instance();
    view->show();
    ASSERT_TRUE(view->stage());
    EXPECT_NEAR(view->x(), (1000 - view->width()) / 2, 1);
    // Progress picks the clip's frame, held within 1 to 100: 0 gives frame 1, 50 gives frame 50
    // and 250 stops at 100.
    for (const auto& [value, frame] : std::vector<std::pair<int, int>>{{0, 1}, {50, 50}, {100, 100}, {250, 100}}) {
        view->setProgress(value);
        EXPECT_EQ(view->loadingMc()->currentFrame(), frame) << value;
    }
    view->hide();
    EXPECT_FALSE(view->stage());
    EXPECT_EQ(RegisterLoading::instance(), view) << "hide keeps it";
    // Held here so the clip can still be checked after exit has emptied the view.
    auto clip = view->loadingMc();
    Calls done;
    view->exit(done.fn());
    EXPECT_EQ(done.count, 1);
    EXPECT_TRUE(done.last.isNull());
    EXPECT_FALSE(clip->isPlaying());
    EXPECT_EQ(view->numChildren(), 0);
    // Unlike hide, exit gives up the singleton, so this call builds a fresh view; the next line
    // disposes of that one too, so it does not outlast the test.
    EXPECT_NE(RegisterLoading::instance(), view);
    RegisterLoading::instance()->dispose();
}

}  // namespace
