#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "com/jostrel/loader/DisplayLoader.h"
#include "com/jostrel/loader/LoaderManagerII.h"
#include "com/jostrel/toplevel/StageReferance.h"
#include "com/jostrel/ui/LayerManager.h"
#include "com/jostrel/ui/ShowTipManager.h"
#include "com/jostrel/ui/core/SpriteLayer.h"
#include "edition/Editions.h"
#include "edition/RunningPreloader.h"
#include "flash/core/Function.h"
#include "flash/core/Utf8.h"
#include "flash/display/StageInput.h"
#include "flash/events/MouseEvent.h"
#include "flash/geom/Point.h"
#include "preloader/com/jostrel/ui/UiStandIns.h"
#include "support/LoaderHooksStandIn.h"

using com::jostrel::ui::LayerManager;
using com::jostrel::ui::ShowTipManager;
using flash::Value;
using ui_standins::Box;
using ui_standins::TipView;

namespace {

class ShowTipManagerTest : public ::testing::Test {
protected:
    void SetUp() override { tips()->setup(); }

    static std::shared_ptr<ShowTipManager> tips() { return ShowTipManager::Instance(); }

    // A tip target on the game layer: placed tips unless it follows the pointer.
    std::shared_ptr<Box> target(double x, double y, double w, double h, const std::u16string& directions = u"0",
                                const std::u16string& style = u"test.tips.TipView") {
        auto t = flash::create<Box>();
        t->beginChanges();
        t->setWidth(w);
        t->setHeight(h);
        t->setTipStyle(style);
        t->setTipData(Value(u"hello"));
        t->setTipDirctions(directions);
        t->commitChanges();
        t->setIsFollowMouse(false);
        t->move(x, y);
        LayerManager::Instance()->getLayerByType(LayerManager::GAME_BASE_LAYER)->addChild(t);
        return t;
    }
    static void over(const std::shared_ptr<Box>& t) {
        flash::events::MouseEvent e(flash::events::MouseEvent::ROLL_OVER, false);
        t->dispatchEvent(e);
    }
    static void out(const std::shared_ptr<Box>& t) {
        flash::events::MouseEvent e(flash::events::MouseEvent::ROLL_OUT, false);
        t->dispatchEvent(e);
    }
    // The tip view on the tip container, if one shows.
    std::shared_ptr<TipView> shown() const {
        auto container = LayerManager::Instance()->getLayerByType(LayerManager::STAGE_TOP_LAYER);
        if (container->numChildren() == 0) return nullptr;
        return std::dynamic_pointer_cast<TipView>(container->getChildAt(container->numChildren() - 1));
    }

    ui_standins::Screen screen{1000, 600};
};

TEST_F(ShowTipManagerTest, NoTipWithoutDataOrBeforeSetup) {
    for (const Value& data : {Value(), Value(u""), Value(0), Value(false)}) {
        auto t = target(400, 300, 100, 20);
        t->setTipData(data);
        over(t);
        EXPECT_FALSE(shown()) << flash::toUtf8(data.toString());
    }
    edition::RunningPreloader::start(edition::Editions::base());  // a manager that was never set up
    ui_standins::standInDomain();
    com::jostrel::toplevel::StageReferance::setup(screen.stage);
    LayerManager::Instance()->setup(screen.stage);
    auto t = target(400, 300, 100, 20);
    over(t);
    EXPECT_FALSE(shown());
}

TEST_F(ShowTipManagerTest, RegisteringTwiceKeepsOnePairOfListeners) {
    auto t = target(400, 300, 100, 20);
    tips()->addTip(t);
    tips()->addTip(t);
    over(t);
    ASSERT_TRUE(shown());
    EXPECT_EQ(shown()->shows, 1);
    out(t);
    EXPECT_FALSE(shown());
    tips()->removeAllTip();
    over(t);  // registrations survive removeAllTip
    EXPECT_TRUE(shown());
}

TEST_F(ShowTipManagerTest, ChangedDataReshowsAtOnceAndClearedDataWaitsForRollOut) {
    auto t = target(400, 300, 100, 20);
    over(t);
    t->setTipData(Value(u"changed"));
    EXPECT_EQ(shown()->data, Value(u"changed"));
    t->setTipData(Value(u""));
    ASSERT_TRUE(shown());
    EXPECT_EQ(shown()->data, Value(u"changed"));
    out(t);
    EXPECT_FALSE(shown());
}

TEST_F(ShowTipManagerTest, TargetsOfOneStyleShareOneView) {
    auto a = target(100, 300, 100, 20), b = target(600, 300, 100, 20);
    over(a);
    auto view = shown();
    over(b);
    EXPECT_EQ(shown(), view);
    EXPECT_EQ(view->x(), 590);
    out(a);  // hiding either hides it
    EXPECT_FALSE(shown());
    EXPECT_FALSE(view->visible());
}

struct Placement {
    double tx, ty, tw, th;
    std::u16string directions;
    double vw;
    int32_t direction;
    double x, y;
};

TEST_F(ShowTipManagerTest, PlacementByDirectionPriority) {
    // View 40 high, no gaps, stage 1000 x 600.
    const std::vector<Placement> cases = {
        {400, 10, 100, 20, u"0,3", 120, 3, 390, 30},     // no room above: below
        {400, 300, 100, 20, u"3,0", 120, 3, 390, 320},   // room on both sides: the first
        {-50, 300, 100, 20, u"0,2", 120, 2, 50, 290},    // the later entry fits without a shift
        {930, 570, 60, 30, u"3,0", 120, 0, 880, 530},    // nothing fits: the 20-pixel shift wins
        {0, 0, 10, 10, u"4,6", 120, 4, -120, -40},       // equal sums: the earlier entry
        {400, 300, 100, 20, u"", 120, 0, 390, 260},      // the empty list is code 0
        {400, 300, 100, 20, u"9", 120, 9, 400, 300},     // outside 0 to 7: the corner on the start point
        {400, 300, 200, 20, u"2", 120, 2, 600, 290},     // a side tip is centred on the target's height
        {400, 300, 100, 20, u" 3 ", 120, 3, 390, 320},   // blanks around an entry
        {400, 300, 100, 20, u"0", 860, 0, 20, 260},      // 860 wide is not centred
        {400, 300, 100, 20, u"0", 861, 0, 70, 280},      // 861 is, halves upward
    };
    for (const auto& c : cases) {
        edition::RunningPreloader::start(edition::Editions::base());
        ui_standins::Screen fresh(1000, 600);
        tips()->setup();
        TipView::nextWidth = c.vw;
        auto t = target(c.tx, c.ty, c.tw, c.th, c.directions);
        over(t);
        auto view = shown();
        ASSERT_TRUE(view) << c.tx;
        EXPECT_EQ(view->direction, c.direction) << c.tx << " " << c.ty << " " << flash::toUtf8(c.directions);
        EXPECT_EQ(view->x(), c.x) << c.tx << " " << c.ty;
        EXPECT_EQ(view->y(), c.y) << c.tx << " " << c.ty;
    }
}

TEST_F(ShowTipManagerTest, ShiftsTruncateAndPositionsRound) {
    struct Case {
        double startX;
        std::u16string directions;
        double x;
    };
    // The view is as wide as the target, so a top tip starts at the start point.
    for (const auto& c : std::vector<Case>{{-0.4, u"0", 0}, {-10.6, u"0", -1}, {10.5, u"9", 11}, {-2.5, u"9", -2}}) {
        auto t = target(0, 300, 120, 20, c.directions);
        t->setStartPoint(flash::create<flash::geom::Point>(c.startX, 0));
        over(t);
        EXPECT_EQ(shown()->x(), c.x) << c.startX;
        out(t);
    }
    // A top tip wider than the stage starts at 0, not at the right edge (a one-line tip is not centred).
    TipView::nextWidth = 1200;
    auto wide = target(400, 300, 100, 20, u"0", u"kavor.view.tips.OneLineTip");
    over(wide);
    EXPECT_EQ(shown()->x(), 0);
}

TEST_F(ShowTipManagerTest, WideTipsPerEdition) {
    struct Case {
        edition::EditionId edition;
        std::u16string style;
        double x;
    };
    // A 900-wide top tip of a 100-wide target at x 0 is shifted to start at 0; centred it stands at 50.
    for (const auto& c : std::vector<Case>{{edition::EditionId::PortugueseA, u"kavor.view.tips.OneLineTip", 0},
                                           {edition::EditionId::PortugueseA, u"test.tips.TipView", 50},
                                           {edition::EditionId::TurkishA, u"kavor.view.tips.OneLineTip", 50},
                                           {edition::EditionId::EnglishA, u"kavor.view.tips.OneLineTip", 0},
                                           {edition::EditionId::PortugueseB, u"test.tips.TipView", 0}}) {
        edition::RunningPreloader::start(edition::Editions::get(c.edition));
        flash::Player player;
        auto stage = flash::display::Stage::current();
        stage->setScaleMode(u"noScale");
        stage->setSurfaceSize(1000, 600);
        ui_standins::standInDomain();
        com::jostrel::toplevel::StageReferance::setup(stage);
        LayerManager::Instance()->setup(stage);
        tips()->setup();
        TipView::nextWidth = 900;
        auto t = target(0, 300, 100, 20, u"0", c.style);
        over(t);
        ASSERT_TRUE(shown());
        EXPECT_EQ(shown()->x(), c.x) << static_cast<int>(c.edition);
    }
}

TEST_F(ShowTipManagerTest, FollowingTipStaysLeftOfTheRightEdge) {
    auto t = target(0, 0, 1000, 600);  // the pointer stays over it
    t->setIsFollowMouse(true);
    TipView::nextWidth = 100;
    screen.stage->input().mouseMove(995, 110);
    auto view = shown();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->x(), 900);
    EXPECT_EQ(view->y(), 110);
    t->setTipGapH(-20);
    t->setTipGapV(-30);
    screen.stage->input().mouseMove(960.5, 115);
    EXPECT_EQ(view->x(), 900);
    screen.stage->input().mouseMove(10.5, 20);
    EXPECT_EQ(view->x(), -9.5);  // fractions stay, and the left and top edges are not held
    EXPECT_EQ(view->y(), -10);
}

// The host's first question of each fetch: the resource addresses in the order they were requested.
std::vector<std::string> asked(const testsupport::LoaderHooksStandIn& hooks) {
    std::vector<std::string> out;
    for (const auto& call : hooks.calls)
        if (call.rfind("__isMissing ", 0) == 0) out.push_back(call.substr(12));
    return out;
}

TEST_F(ShowTipManagerTest, TipResourcesAreRequestedOnce) {
    testsupport::LoaderHooksStandIn hooks;
    hooks.missing(u"res/16.png");
    hooks.missing(u"res/ui/en/swf/tips.swf");
    auto t = target(400, 300, 100, 20, u"0", u"no.such.Tip");
    over(t);
    EXPECT_FALSE(shown());
    EXPECT_EQ(asked(hooks), (std::vector<std::string>{"res/16.png", "res/ui/en/swf/tips.swf"}));
    auto other = target(400, 300, 100, 20, u"0", u"");  // no style at all fails the same way
    over(other);
    auto notATip = target(400, 300, 100, 20, u"0", u"test.ui.Box");  // and so does a view that is no tip
    over(notATip);
    EXPECT_FALSE(shown());
    screen.player.advance(5);
    over(t);
    EXPECT_EQ(asked(hooks).size(), 2u);
    // Both went as code modules: ended, they are answered at once.
    int answered = 0;
    for (const char16_t* url : {u"res/16.png", u"res/ui/en/swf/tips.swf"})
        com::jostrel::loader::LoaderManagerII::instance()->load(Value(url), 3, 8, flash::makeFunction([&](auto) {
                                                                   ++answered;
                                                                   return Value();
                                                               }));
    EXPECT_EQ(answered, 2);
}

TEST_F(ShowTipManagerTest, TheOlderEditionRequestsUntilBothCompletionsArrived) {
    edition::RunningPreloader::start(edition::Editions::get(edition::EditionId::PortugueseB));
    flash::Player player;
    auto stage = flash::display::Stage::current();
    stage->setScaleMode(u"noScale");
    stage->setSurfaceSize(1000, 600);
    ui_standins::standInDomain();
    com::jostrel::toplevel::StageReferance::setup(stage);
    LayerManager::Instance()->setup(stage);
    tips()->setup();
    testsupport::LoaderHooksStandIn hooks;
    hooks.missing(u"res/16.png");
    hooks.missing(u"res/ui/en/swf/tips.swf");
    auto t = target(400, 300, 100, 20, u"0", u"no.such.Tip");
    over(t);
    over(t);  // the second "tips" waits for a fetcher
    EXPECT_EQ(asked(hooks), (std::vector<std::string>{"res/16.png", "res/ui/en/swf/tips.swf", "res/16.png"}));
    player.advance(5);
    EXPECT_EQ(asked(hooks).size(), 4u);
    over(t);
    EXPECT_EQ(asked(hooks).size(), 4u) << "all four completions arrived";
    EXPECT_THROW(tips()->callProperty(u"startLoader"), flash::ReferenceError);
}

TEST_F(ShowTipManagerTest, TestSwitchKeepsATipOnlyWithTheDebugSwitch) {
    for (bool debug : {false, true}) {
        auto t = target(400, 300, 100, 20);
        ShowTipManager::setTEST_CMD_SWITCH_HIDE(true);
        com::jostrel::loader::DisplayLoader::setIsDebug(debug);
        over(t);
        out(t);
        EXPECT_EQ(static_cast<bool>(shown()), debug);
        tips()->removeAllTip();
    }
}

TEST_F(ShowTipManagerTest, RemovedTargetsShowNothingAndSimpleTipChangesNothing) {
    auto t = target(400, 300, 100, 20);
    tips()->setSimpleTip(t, u"text");
    EXPECT_EQ(t->tipData(), Value(u"hello"));
    over(t);
    t->dispose();  // leaves the manager and hides its tip
    EXPECT_FALSE(shown());
    over(t);
    EXPECT_FALSE(shown());
}

}  // namespace
