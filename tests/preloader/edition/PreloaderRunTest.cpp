// The run's pieces: undone latest first when the run ends, early when their hold goes, never
// twice; what the undoing makes belongs to the next run; its delays never fire into a later run.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "edition/Editions.h"
#include "edition/PreloaderRun.h"
#include "edition/ResetRegistry.h"
#include "edition/RunningPreloader.h"
#include "flash/core/Player.h"
#include "flash/display/Sprite.h"
#include "flash/display/Stage.h"
#include "flash/events/Event.h"
#include "flash/ui/Mouse.h"
#include "flash/utils/Timer.h"
#include "flash/utils/Timing.h"

using edition::PreloaderRun;
using edition::RunHold;

namespace {

class PreloaderRunTest : public ::testing::Test {
protected:
    // The running preloader and the cursor outlast a test, so both are put back here. Starting the
    // base edition also ends the run the test leaves behind. This body runs before the member
    // player is destroyed, so the clock still exists while leftover pieces are undone.
    ~PreloaderRunTest() override {
        edition::RunningPreloader::start(edition::Editions::base());
        flash::ui::Mouse::show();
    }
    flash::Player player;
};

}  // namespace

TEST_F(PreloaderRunTest, TheEndUndoesEveryPieceLatestFirstAndOnlyOnce) {
    // Declared before the holds, so it is destroyed after them: a hold that still has its piece
    // runs its callback on the way out and writes into this vector.
    std::vector<int> undone;
    RunHold first = PreloaderRun::hold([&] { undone.push_back(1); });
    RunHold second = PreloaderRun::hold([&] { undone.push_back(2); });
    RunHold early = PreloaderRun::hold([&] { undone.push_back(3); });
    RunHold kept = PreloaderRun::hold([&] { undone.push_back(4); });
    early.reset();  // its holder takes it back: undone now
    kept.release();  // its holder took it back itself: never undone
    RunHold late;
    // An undo step that makes a piece: that one is the next run's.
    RunHold maker = PreloaderRun::hold([&] {
        undone.push_back(5);
        // The end goes backwards over pieces 5, 2 and 1. Piece 6 is made while 5 is being undone,
        // and must wait for the second end instead of joining the walk in progress.
        late = PreloaderRun::hold([&] { undone.push_back(6); });
    });
    EXPECT_EQ(undone, (std::vector<int>{3}));
    EXPECT_TRUE(first.held() && second.held() && maker.held());
    EXPECT_FALSE(early.held() || kept.held());

    // Read before the end, because the number has to name the run that is about to close.
    const uint64_t run = PreloaderRun::number();
    PreloaderRun::end();
    EXPECT_FALSE(PreloaderRun::ongoing(run));
    EXPECT_EQ(undone, (std::vector<int>{3, 5, 2, 1}));
    EXPECT_FALSE(first.held() || second.held() || maker.held());
    EXPECT_TRUE(late.held());
    first.reset();  // gone already: nothing more
    EXPECT_EQ(undone, (std::vector<int>{3, 5, 2, 1}));
    PreloaderRun::end();
    EXPECT_EQ(undone, (std::vector<int>{3, 5, 2, 1, 6}));
}

TEST_F(PreloaderRunTest, AMovedHoldKeepsItsPieceAndAReplacedOneUndoesItsOwn) {
    std::vector<int> undone;
    RunHold a = PreloaderRun::hold([&] { undone.push_back(1); });
    // The piece moves with its hold. The source is left empty, so its destruction later undoes
    // nothing.
    RunHold b = std::move(a);
    EXPECT_FALSE(a.held());
    EXPECT_TRUE(b.held());
    // Assigning over a hold that still has piece 1 undoes that piece at once, while the incoming
    // piece 2 stays held.
    b = PreloaderRun::hold([&] { undone.push_back(2); });
    EXPECT_EQ(undone, (std::vector<int>{1}));
    {
        // Takes piece 2 out of b and undoes it when the block closes, which gives {1, 2}.
        RunHold scoped = std::move(b);
    }
    EXPECT_EQ(undone, (std::vector<int>{1, 2}));
}

TEST_F(PreloaderRunTest, ListenersDisplaysTimersAndTheCursorGoBackAtTheEnd) {
    auto stage = flash::display::Stage::current();
    int heard = 0;
    auto onStage = flash::create<flash::display::Sprite>();
    stage->addChild(onStage);
    auto timer = flash::create<flash::utils::Timer>(100);
    timer->start();
    flash::ui::Mouse::hide();
    std::vector<RunHold> pieces;
    pieces.push_back(PreloaderRun::listen(stage, u"resize", [&](flash::events::Event&) { ++heard; }));
    pieces.push_back(PreloaderRun::show(onStage));
    pieces.push_back(PreloaderRun::run(timer));
    pieces.push_back(PreloaderRun::hiddenCursor());
    pieces.push_back(PreloaderRun::listen(nullptr, u"resize", [&](flash::events::Event&) { ++heard; }));
    EXPECT_FALSE(pieces.back().held());  // nothing to listen to: no piece

    // The holds are still in the vector here, so it is the end of the run that undoes the pieces
    // and not the destructors of the holds.
    PreloaderRun::end();
    EXPECT_FALSE(stage->hasEventListener(u"resize"));
    EXPECT_FALSE(onStage->parent());
    EXPECT_FALSE(timer->running());
    EXPECT_TRUE(flash::ui::Mouse::isVisible());
    EXPECT_EQ(flash::ui::Mouse::cursor(), u"auto");
    // A resize sent by hand shows that the handler is really gone: neither the stage's listener
    // nor the one offered to a null target may count it.
    flash::events::Event resize(u"resize");
    stage->dispatchEvent(resize);
    EXPECT_EQ(heard, 0);
}

TEST_F(PreloaderRunTest, ADelayFiresOnceWhileItsRunGoesOnAndNeverAfterItsEnd) {
    int fired = 0, cleared = 0, ended = 0;
    // A delay is known by a plain id, so dropping the result does not cancel it, unlike dropping a
    // RunHold.
    PreloaderRun::setTimeout([&] { ++fired; }, 100);
    const uint32_t clearedId = PreloaderRun::setTimeout([&] { ++cleared; }, 100);
    PreloaderRun::setTimeout([&] { ++ended; }, 500);
    PreloaderRun::clearTimeout(clearedId);
    // At 200 ms the first delay has fired and the cleared one is gone, so the 500 ms delay is the
    // one timer left.
    player.advance(200);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(cleared, 0);
    EXPECT_EQ(player.pendingTimers(), 1u);

    // A new preloader starts: the delay of the one before it is gone.
    edition::RunningPreloader::start(edition::Editions::get(edition::EditionId::EnglishB));
    EXPECT_EQ(player.pendingTimers(), 0u);
    player.advance(1000);
    EXPECT_EQ(ended, 0);
}

TEST_F(PreloaderRunTest, ADelayOfAPlayerThatEndedLeavesTheTimersOfTheNextAlone) {
    // A second player beside the fixture's, kept in an optional so that the test can end it early
    // while the other lives on.
    std::optional<flash::Player> first(std::in_place);
    const uint32_t old = PreloaderRun::setTimeout([] {}, 100);
    first.reset();
    // The next player's clock hands out the same ids again.
    int fired = 0;
    const uint32_t same = flash::utils::setTimeout([&] { ++fired; }, 100);
    // The test means something only if the ids collide: with different ids, clearing the old one
    // could not hit the new timer anyway.
    ASSERT_EQ(same, old);
    PreloaderRun::clearTimeout(old);
    PreloaderRun::end();
    player.advance(200);
    EXPECT_EQ(fired, 1);
}

TEST_F(PreloaderRunTest, AStaticsResetFindsTheRunEndedAlready) {
    bool endedFirst = false;
    uint64_t run = PreloaderRun::number();
    // The entry has to stay in a variable, since a reset is dropped with its entry. The callback
    // captures run by reference, so it sees the number assigned again below.
    auto entry = edition::ResetRegistry::add([&] { endedFirst = !PreloaderRun::ongoing(run); });
    edition::RunningPreloader::stop();
    EXPECT_TRUE(endedFirst);
    run = PreloaderRun::number();
    endedFirst = false;
    edition::RunningPreloader::start(edition::Editions::base());
    EXPECT_TRUE(endedFirst);
}
