// The lineage-B big loading screen's mole game: moles due after 200 and 1200 ms, 100 points a hit
// and 200 for a press over both, no hit from LABEL_OUT on, the stick kept off the buttons, and the
// system cursor back in its automatic kind once the screen is hidden.
#include <gtest/gtest.h>

#include "edition/ResetRegistry.h"
#include "edition/RunningPreloader.h"
#include "flash/core/Utf8.h"
#include "flash/display/MovieClip.h"
#include "flash/ui/Mouse.h"
#include "loading/LoadingArt.h"
#include "loading/MaxLoading.h"
#include "loading/MoleGame.h"
#include "preloader/loading/LoadingFixture.h"

namespace {

using edition::EditionId;
using flash::ui::Mouse;
using loading::MaxLoading;
using loading::MoleGame;
using loading_test::LoadingFixture;

class MoleGameTest : public ::testing::Test, protected LoadingFixture {
protected:
    explicit MoleGameTest(EditionId id = EditionId::PortugueseB) : LoadingFixture(id) {
        loadModule("mainloading.swf");
        MaxLoading::loadingSusliks = true;
        input().moveTo(500, 300);
        screen = MaxLoading::Instance();
        screen->show(stage);
        game = screen->game();
    }
    // Both moles up, stood where the stick is, on the given frame.
    void molesUnderTheStick(int frame) {
        ASSERT_TRUE(runUntil([&] { return game->isUp(0) && game->isUp(1); }, 10000));
        for (size_t i = 0; i < 2; ++i) {
            game->mole(i)->gotoAndStop(flash::Value(frame));
            game->mole(i)->setX(500);
            game->mole(i)->setY(330);
        }
    }
    std::string scoreText() {
        return flash::toUtf8(loading_test::textOf(game->scoreClip().get(), u"txt"));
    }
    std::shared_ptr<MaxLoading> screen;
    MoleGame* game = nullptr;
};

TEST_F(MoleGameTest, ShowStartsTheGameWithTheStickInPlaceOfTheCursor) {
    ASSERT_TRUE(game);
    EXPECT_EQ(scoreText(), "0");
    EXPECT_FALSE(Mouse::isVisible());
    EXPECT_EQ(game->stick()->x(), 500);
    EXPECT_EQ(screen->getChildAt(screen->numChildren() - 1), game->stick());
    // The score in the top-right corner of the content area.
    EXPECT_EQ(game->scoreClip()->x(), 1000 - game->scoreClip()->width());
    EXPECT_EQ(game->scoreClip()->y(), 0);
    advance(150);
    EXPECT_FALSE(game->isUp(0));
    advance(100);
    EXPECT_TRUE(game->isUp(0));
    EXPECT_FALSE(game->isUp(1));
    advance(1000);
    EXPECT_TRUE(game->isUp(1));
    // In the middle half of the stage.
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_GE(game->mole(i)->x(), 250);
        EXPECT_LT(game->mole(i)->x(), 750);
        EXPECT_GE(game->mole(i)->y(), 150);
        EXPECT_LT(game->mole(i)->y(), 450);
    }
    EXPECT_EQ(screen->getChildAt(screen->numChildren() - 1), game->stick()) << "the stick stays on top";
}

TEST_F(MoleGameTest, APressOverBothMolesScoresTwoHundredAndAHitMoleScoresNoMore) {
    molesUnderTheStick(10);
    input().press(500, 300);
    EXPECT_EQ(game->score(), 200);
    EXPECT_EQ(scoreText(), "200");
    EXPECT_EQ(game->mole(0)->currentFrame(), 57);
    EXPECT_EQ(game->stick()->currentFrame(), 2);
    input().release(500, 300);
    EXPECT_EQ(game->stick()->currentFrame(), 1);
    input().press(500, 300);
    EXPECT_EQ(game->score(), 200) << "frames from the hit on lie beyond LABEL_OUT";
}

TEST_F(MoleGameTest, AMoleCanBeHitUpToTheFrameBeforeLabelOut) {
    molesUnderTheStick(43);
    game->mole(1)->gotoAndStop(flash::Value(44));
    input().press(500, 300);
    EXPECT_EQ(game->score(), 100);
}

TEST_F(MoleGameTest, AMoleThatWentDownOrFinishedItsHitLeavesAndComesUpAgain) {
    molesUnderTheStick(43);
    game->mole(0)->gotoAndStop(flash::Value(44));
    game->mole(1)->gotoAndStop(flash::Value(76));
    screen->frameStep();
    EXPECT_FALSE(game->isUp(0));
    EXPECT_FALSE(game->isUp(1));
    EXPECT_EQ(game->mole(0)->currentFrame(), 1);
    advance(549);
    EXPECT_FALSE(game->isUp(1));
    advance(1300);
    EXPECT_TRUE(game->isUp(0));
    EXPECT_TRUE(game->isUp(1));
}

TEST_F(MoleGameTest, OverTheDoctorButtonTheCursorShowsAndAPressHitsWhereTheStickWasLeft) {
    molesUnderTheStick(10);
    auto doctor = loading::LoadingArt::child<flash::display::DisplayObject>(screen->clip().get(), u"doctor");
    const auto box = doctor->getBounds(stage);
    input().moveTo(box->x + 5, box->y + 5);
    advance(40);
    EXPECT_FALSE(game->stick()->visible());
    EXPECT_TRUE(Mouse::isVisible());
    for (size_t i = 0; i < 2; ++i) game->mole(i)->gotoAndStop(flash::Value(10));
    input().press(box->x + 5, box->y + 5);
    EXPECT_EQ(game->stick()->currentFrame(), 2) << "the hidden stick swings";
    EXPECT_EQ(game->score(), 200) << "at the stick's last place";
}

TEST_F(MoleGameTest, HideEndsTheGameForTheRestOfTheRun) {
    molesUnderTheStick(60);
    auto mole = game->mole(0);
    screen->hide();
    EXPECT_FALSE(mole->parent());
    EXPECT_TRUE(Mouse::isVisible());
    EXPECT_EQ(Mouse::cursor(), u"auto");
    EXPECT_FALSE(*MaxLoading::loadingSusliks);
    advance(3000);
    auto next = MaxLoading::Instance();
    next->show(stage);
    EXPECT_FALSE(next->game());
    EXPECT_TRUE(uncaught.empty());
    next->hide();
}

// A second hide finds nothing left to tear down: no error, the cursor stays shown.
TEST_F(MoleGameTest, ASecondHideDoesNothing) {
    screen->hide();
    EXPECT_NO_THROW(screen->hide());
    EXPECT_NO_THROW(screen->callProperty(u"hide"));
    EXPECT_TRUE(Mouse::isVisible());
    EXPECT_FALSE(screen->parent());
}

// The screen is let go without hide (the statics reset while it stood off the stage): its
// game stops hearing the stage, and a press that follows reaches nothing of it.
TEST_F(MoleGameTest, AScreenLetGoWithoutHideLeavesNoListenerOnTheStage) {
    molesUnderTheStick(10);
    ASSERT_TRUE(stage->hasEventListener(u"mouseDown"));
    stage->removeChild(screen);
    screen.reset();
    game = nullptr;
    edition::ResetRegistry::resetAll();  // the singleton lets the screen go
    EXPECT_FALSE(stage->hasEventListener(u"mouseDown"));
    EXPECT_FALSE(stage->hasEventListener(u"mouseUp"));
    EXPECT_TRUE(Mouse::isVisible());
    input().press(500, 300);
    input().release(500, 300);
    advance(3000);
    EXPECT_TRUE(uncaught.empty());
}

// The run ends while the screen shows: it is hidden, the cursor comes back, no mole comes up.
TEST_F(MoleGameTest, TheRunsEndHidesAShownScreenAndGivesTheCursorBack) {
    ASSERT_FALSE(Mouse::isVisible());
    auto mole = game->mole(1);
    edition::RunningPreloader::stop();
    EXPECT_TRUE(screen->isHidden());
    EXPECT_FALSE(screen->parent());
    EXPECT_TRUE(Mouse::isVisible());
    EXPECT_EQ(Mouse::cursor(), u"auto");
    advance(3000);
    EXPECT_FALSE(mole && mole->parent());
    EXPECT_FALSE(stage->hasEventListener(u"mouseDown"));
}

class EnglishMoleGameTest : public MoleGameTest {
protected:
    EnglishMoleGameTest() : MoleGameTest(EditionId::EnglishB) {}
};

TEST_F(EnglishMoleGameTest, TheShorterMoleGoesOutAtTwentyAndIsHitFromTwentyOne) {
    EXPECT_TRUE(game->mole(0)->classInfo().isSubclassOf(u"asset.loading.susliksAsset1"));
    molesUnderTheStick(19);
    game->mole(1)->gotoAndStop(flash::Value(20));
    input().press(500, 300);
    EXPECT_EQ(game->score(), 100);
    EXPECT_EQ(game->mole(0)->currentFrame(), 21);
}

TEST(MoleGameLineageA, TheSwitchHasNoVisibleEffect) {
    LoadingFixture f(EditionId::PortugueseA);
    f.loadModule("mainloading.swf");
    MaxLoading::loadingSusliks = true;
    auto screen = MaxLoading::Instance();
    screen->show(f.stage);
    EXPECT_FALSE(screen->game());
    EXPECT_TRUE(Mouse::isVisible());
    screen->hide();
    EXPECT_TRUE(*MaxLoading::loadingSusliks);
}

}  // namespace
