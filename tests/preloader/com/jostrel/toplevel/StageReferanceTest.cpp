/*
 * Tests the static holder of the stage and its size, which sends its own resize events. After
 * setup it follows the stage's resize events, and a poll at frame end sends one more resize once
 * there is a width, then stops. The size setters only mark a change, and commit sends it. All of
 * this state is static, so the fixture restarts the edition around each test and counts the
 * resizes through a listener.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "com/jostrel/toplevel/StageReferance.h"
#include "edition/Editions.h"
#include "edition/RunningPreloader.h"
#include "flash/core/Player.h"
#include "flash/core/Registration.h"
#include "flash/display/Sprite.h"
#include "flash/display/Stage.h"
#include "flash/events/Event.h"
#include "preloader/com/jostrel/PreloaderDomain.h"
#include "com/jostrel/utils/ClassUtils.h"

using com::jostrel::toplevel::StageReferance;
using flash::display::Stage;
using flash::events::Event;

namespace {

// The game engine's director as the game client brings it: a static instance with a 3D stage.
class Stage3D : public flash::Object {
public:
    bool touchableChildren = true;
};
class Director : public flash::Object {
public:
    std::shared_ptr<Stage3D> stage3d;
};
// Kept at file scope so that the static accessor below can read it. Null plays an engine whose
// class is loaded but whose director has not been created.
std::shared_ptr<Director> directorInstance;
std::shared_ptr<Director> directorGetter() {
    return directorInstance;
}
// Both registrations run during static initialisation and file the classes under a library name of
// their own. A domain does not know them until a test binds that library.
const auto stage3dClass = flash::Registration<Stage3D>(u"test.engine.Stage3D", u"Object", "test-stagereferance")
                              .field(u"touchableChildren", &Stage3D::touchableChildren);
const auto directorClass = flash::Registration<Director>(u"com.morvane.game.Director", u"Object", "test-stagereferance")
                               .field(u"stage3d", &Director::stage3d)
                               .staticAccessor(u"instance", &directorGetter);

class StageReferanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        edition::RunningPreloader::start(edition::Editions::base());
        stage = Stage::current();
        // Added before setup, so a resize sent by setup itself is counted too.
        StageReferance::addEventListener(Event::RESIZE, [this](Event&) { ++resizes; });
    }
    void TearDown() override { edition::RunningPreloader::start(edition::Editions::base()); }

    // Members are built before SetUp runs, so the player already exists when SetUp asks for the
    // current stage.
    flash::Player player;
    std::shared_ptr<Stage> stage;
    int resizes = 0;
};

TEST_F(StageReferanceTest, StageWithoutSizeWaitsForTheFirstFrameEndWithAWidth) {
    StageReferance::setup(stage);
    EXPECT_EQ(StageReferance::stageWidth(), 0);
    EXPECT_EQ(resizes, 0);
    player.runFrame();
    EXPECT_EQ(resizes, 0);  // still no width: the poll waits
    stage->setSurfaceSize(1000, 600);
    EXPECT_EQ(resizes, 1);  // the resize itself, size changed
    EXPECT_EQ(StageReferance::stageWidth(), 1000);
    player.runFrame();
    EXPECT_EQ(resizes, 2);  // and once more at the end of the frame
    player.runFrame();
    EXPECT_EQ(resizes, 2);  // the poll is gone
}

TEST_F(StageReferanceTest, ZeroStageAtSetupGivesTwoResizesAtTheFirstFrameEndWithAWidth) {
    StageReferance::setup(stage);
    // The size changes behind the stage's back, without a resize event: only the poll sees it.
    stage->setScaleMode(u"showAll");
    stage->setMovieSize(900, 500);
    player.runFrame();
    EXPECT_EQ(resizes, 2);  // commit of the new size, then the unconditional one
    EXPECT_EQ(StageReferance::stageWidth(), 900);
    EXPECT_EQ(StageReferance::stageHeight(), 500);
}

TEST_F(StageReferanceTest, ResizeEventsWithAndWithoutASizeChange) {
    stage->setSurfaceSize(800, 480);
    StageReferance::setup(stage);
    // The stage had its size before setup, so setup itself sees 0 by 0 become 800 by 480 and sends
    // a resize at once. The poll adds the second at frame end.
    EXPECT_EQ(resizes, 1);
    player.runFrame();
    EXPECT_EQ(resizes, 2);

    Event plain(Event::RESIZE);  // the host's re-announcement: same size
    stage->dispatchEvent(plain);
    // An unchanged size sends nothing right away, but the event still starts the poll again, which
    // takes the count from 2 to 3 at the next frame end.
    EXPECT_EQ(resizes, 2);
    player.runFrame();
    EXPECT_EQ(resizes, 3);

    stage->setSurfaceSize(1024, 700);
    EXPECT_EQ(resizes, 4);
    player.runFrame();
    EXPECT_EQ(resizes, 5);
}

TEST_F(StageReferanceTest, ReadsTheNewSizeBeforeEveryDefaultPriorityListener) {
    std::vector<int32_t> seen;
    // Registered before setup, at the default priority: still runs after the reference's handler.
    stage->addEventListener(Event::RESIZE, [&](Event&) { seen.push_back(StageReferance::stageWidth()); });
    StageReferance::setup(stage);
    // Listeners of equal priority run in the order they were added, and the one above came first.
    // It can read 1200 only because the reference listens at a higher priority; otherwise it would
    // still see the old width.
    stage->setSurfaceSize(1200, 700);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], 1200);
}

TEST_F(StageReferanceTest, SettersRaiseFlagsOnlyOnChangeAndCommitSendsOnce) {
    // The width is 0 from the start, so this raises no flag and commit stays silent.
    StageReferance::setStageWidth(0);
    StageReferance::commit();
    EXPECT_EQ(resizes, 0);
    StageReferance::setStageWidth(640);
    StageReferance::commit();
    // The first commit lowered the flag, so the second has nothing to send.
    StageReferance::commit();
    EXPECT_EQ(resizes, 1);
}

TEST_F(StageReferanceTest, GameStageSizeAndScalePerEdition) {
    struct Case {
        edition::EditionId edition;
        int32_t w, h, gameW, gameH;
        double scaleX, scaleY;
    };
    // The game size is the stage size raised to at least 800 by 480. PortugueseB also caps it at
    // 1500 by 900, while the two A editions let 2000 by 1000 through. The scale is the game size
    // over 1000 by 600, held to at most 1: 900 by 500 gives 0.9 and 500 / 600, and 1400 by 800
    // gives 1.
    const std::vector<Case> cases = {
        {edition::EditionId::PortugueseA, 0, 0, 800, 480, 0.8, 0.8},
        {edition::EditionId::PortugueseA, 640, 360, 800, 480, 0.8, 0.8},
        {edition::EditionId::PortugueseA, 900, 500, 900, 500, 0.9, 500.0 / 600},
        {edition::EditionId::PortugueseA, 1400, 800, 1400, 800, 1, 1},
        {edition::EditionId::PortugueseA, 2000, 1000, 2000, 1000, 1, 1},
        {edition::EditionId::EnglishA, 2000, 1000, 2000, 1000, 1, 1},
        {edition::EditionId::PortugueseB, 2000, 1000, 1500, 900, 1, 1},
        {edition::EditionId::PortugueseB, 640, 360, 800, 480, 0.8, 0.8},
    };
    for (const auto& c : cases) {
        edition::RunningPreloader::start(edition::Editions::get(c.edition));
        StageReferance::setStageWidth(c.w);
        StageReferance::setStageHeight(c.h);
        EXPECT_EQ(StageReferance::gameStageWidth(), c.gameW) << c.w;
        EXPECT_EQ(StageReferance::gameStageHeight(), c.gameH) << c.h;
        EXPECT_DOUBLE_EQ(StageReferance::gameScaleX(), c.scaleX) << c.w;
        EXPECT_DOUBLE_EQ(StageReferance::gameScaleY(), c.scaleY) << c.h;
    }
}

TEST_F(StageReferanceTest, SecondSetupKeepsTheFirstStageAndFlag) {
    StageReferance::setup(stage, true);
    // A second player brings its own stage and becomes the current one, so the next setup is
    // offered a different stage as well as a different flag.
    flash::Player other;
    StageReferance::setup(Stage::current(), false);
    EXPECT_EQ(StageReferance::stage(), stage);
    EXPECT_TRUE(StageReferance::isDebug());
}

TEST_F(StageReferanceTest, MouseSwitchReachesTheEngineOnlyWhenItIsThere) {
    StageReferance::setup(stage);
    auto domain = testing_preloader::preloaderDomain();
    // The engine's director is looked up by name through this domain. Binding the test library to
    // it further down is what makes the class appear.
    com::jostrel::utils::ClassUtils::setUiSourceDomain(domain);

    // No engine class: only the stage's children stop taking mouse input.
    StageReferance::setStageMouseChildren(false);
    EXPECT_FALSE(StageReferance::stageMouseChildren());
    EXPECT_FALSE(stage->mouseChildren());

    // The engine's class is there but has no instance yet, then no 3D stage: skipped, no crash.
    domain->bind(flash::NativeLibrary::named("test-stagereferance"));
    StageReferance::setStageMouseChildren(true);
    directorInstance = flash::create<Director>();
    StageReferance::setStageMouseChildren(false);
    EXPECT_TRUE(StageReferance::stage()->mouseChildren() == false);

    // Now class, instance and 3D stage are all there, so the switch writes touchableChildren along
    // with the mouseChildren of the stage.
    directorInstance->stage3d = flash::create<Stage3D>();
    StageReferance::setStageMouseChildren(false);
    EXPECT_FALSE(directorInstance->stage3d->touchableChildren);
    StageReferance::setStageMouseChildren(true);
    EXPECT_TRUE(directorInstance->stage3d->touchableChildren);
    EXPECT_TRUE(stage->mouseChildren());
    // The pointer is static and would otherwise outlive this test, leaving an engine in place for
    // later ones.
    directorInstance = nullptr;
}

TEST_F(StageReferanceTest, OlderEditionsLackTheDebugMembersByName) {
    // Taken from the library and not from a domain, so the same class object can be asked again
    // after the edition changes.
    auto cls = flash::NativeLibrary::named("preloader").find(u"com.jostrel.toplevel.StageReferance");
    ASSERT_TRUE(cls);
    EXPECT_FALSE(cls->getProperty(u"isDebug").toBoolean());
    edition::RunningPreloader::start(edition::Editions::get(edition::EditionId::PortugueseB));
    EXPECT_THROW(cls->getProperty(u"isDebug"), flash::ReferenceError);
    EXPECT_THROW(cls->getProperty(u"stageMouseChildren"), flash::ReferenceError);
    // In PortugueseB setup has no debug parameter, so a second argument is one too many.
    const flash::Value two[] = {flash::Value(stage), flash::Value(true)};
    EXPECT_THROW(cls->callProperty(u"setup", two), flash::ArgumentError);
}

}  // namespace
