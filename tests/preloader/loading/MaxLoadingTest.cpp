// The big loading screen: bars and texts per edition, the background rule, its module arriving
// late or after hide, the doctor and notice frames with their glows, and what hide leaves behind.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "com/jostrel/effect/EffectManager.h"
#include "com/jostrel/ui/ComponentSetting.h"
#include "edition/Editions.h"
#include "flash/core/Error.h"
#include "flash/core/Utf8.h"
#include "flash/display/Bitmap.h"
#include "flash/display/BitmapData.h"
#include "flash/display/MovieClip.h"
#include "flash/display/Sprite.h"
#include "flash/system/ApplicationDomain.h"
#include "loading/LoadingArt.h"
#include "loading/MaxLoading.h"
#include "preloader/loading/LoadingFixture.h"
#include "standin/frames/notice/NoticeView.h"

namespace {

using edition::EditionId;
using flash::Value;
using loading::LoadingArt;
using loading::MaxLoading;
using loading_test::barFrame;
using loading_test::LoadingFixture;
using loading_test::textOf;

std::string utf8(const std::u16string& s) {
    return flash::toUtf8(s);
}

// The fixture is a base class, so its constructor has finished before a test body starts and tests
// use the stage, hooks and domain directly.
class MaxLoadingTest : public ::testing::Test, protected LoadingFixture {
protected:
    MaxLoadingTest() : LoadingFixture(EditionId::PortugueseA) {}
    // The screen made with its module already there, shown.
    std::shared_ptr<MaxLoading> shown() {
        // With the module in the domain first, Instance() builds the clip at once; without it the
        // screen has to ask for a download. A new screen comes back only if the previous one was
        // hidden, because Instance() hands out the singleton.
        loadModule("mainloading.swf");
        auto screen = MaxLoading::Instance();
        screen->show(stage);
        return screen;
    }
    std::shared_ptr<flash::display::DisplayObject> child(const std::shared_ptr<MaxLoading>& screen, const char16_t* name) {
        return LoadingArt::child<flash::display::DisplayObject>(screen->clip().get(), name);
    }
    // The argument of addBgToMc: url names the class of the built-in picture, bg carries the
    // downloaded picture or null.
    static Value record(Value bg, const char16_t* url = u"asset.loading.MainLoadingBg") {
        return Value(flash::newObject({{u"url", Value(url)}, {u"bg", std::move(bg)}}));
    }
    static Value picture(int w, int h) {
        return Value(flash::create<flash::display::Bitmap>(flash::create<flash::display::BitmapData>(w, h, false, 0xFF336699u)));
    }
    // The picture maxLoadingBg shows on top.
    std::shared_ptr<flash::display::DisplayObject> background(const std::shared_ptr<MaxLoading>& screen) {
        auto place = LoadingArt::child<flash::display::DisplayObjectContainer>(screen->clip().get(), u"maxLoadingBg");
        // The last child is drawn on top. An absent or empty place gives null, which the tests
        // read as no background.
        return place && place->numChildren() ? place->getChildAt(place->numChildren() - 1) : nullptr;
    }
};

TEST_F(MaxLoadingTest, BarsStayWithinTheirFramesWhileTheTextsShowTheNumbersUnchanged) {
    auto screen = shown();
    // A raw pointer is enough here, because screen keeps the clip alive for the whole test.
    const auto* clip = screen->clip().get();
    EXPECT_EQ(barFrame(clip, u"progressBarMc"), 1);
    EXPECT_EQ(utf8(textOf(clip, u"loadPro")), "Progresso Total   1%");
    EXPECT_EQ(utf8(textOf(clip, u"childLoadPro")), "     Progresso0%");
    struct Case { int value; int frame; const char* text; };
    // The bar is held between frames 1 and 100 while the text repeats the number as given: -5
    // shows frame 1 and "-5%", 142 shows frame 100 and "142%".
    for (const auto& c : std::vector<Case>{{0, 1, "Progresso Total   0%"}, {-5, 1, "Progresso Total   -5%"},
                                           {57, 57, "Progresso Total   57%"}, {100, 100, "Progresso Total   100%"},
                                           {142, 100, "Progresso Total   142%"}}) {
        screen->setProgress(c.value);
        EXPECT_EQ(barFrame(clip, u"progressBarMc"), c.frame) << c.value;
        EXPECT_EQ(utf8(textOf(clip, u"loadPro")), c.text) << c.value;
    }
    // By name, as the launcher calls it: a fraction is lost on the way in.
    const Value args[] = {Value(43.75 + 12)};
    screen->callProperty(u"setProgress", args);
    EXPECT_EQ(utf8(textOf(clip, u"loadPro")), "Progresso Total   55%");
    EXPECT_EQ(barFrame(clip, u"progressBarMc"), 55);
}

TEST_F(MaxLoadingTest, TheItemPercentIsTheWholePartOfTheFractionAndNotANumberGivesZero) {
    auto screen = shown();
    const auto* clip = screen->clip().get();
    const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
    struct Case { double pro; Value label; int frame; const char* text; };
    // The fraction is multiplied by 100 and cut: 0.999 gives 99. Not a number and infinity both
    // count as 0, which leaves the bar on frame 1. 1.5 writes 150% but the bar stops at 100. A
    // null or undefined label is written as nothing.
    for (const auto& c : std::vector<Case>{{0.999, Value(u"x"), 99, "x     Progresso99%"},
                                           {0.5, Value(u"2.png"), 50, "2.png     Progresso50%"},
                                           {0, Value(u""), 1, "     Progresso0%"},
                                           {nan, flash::null, 1, "     Progresso0%"},
                                           {inf, Value(), 1, "     Progresso0%"},
                                           {1.5, Value(u"big"), 100, "big     Progresso150%"}}) {
        screen->setItemLoaderInfo(c.pro, c.label);
        EXPECT_EQ(barFrame(clip, u"childProgressBarMc"), c.frame) << c.pro;
        EXPECT_EQ(utf8(textOf(clip, u"childLoadPro")), c.text) << c.pro;
    }
}

TEST(MaxLoadingTexts, EachEditionWritesItsOwnTotalAndItemTexts) {
    struct Case { EditionId id; const char* total; const char* item; };
    // In the English editions of lineage B the total has the percent sign after the number and one
    // more space, unlike the total of the Turkish edition, while the item text is the same in all
    // three.
    for (const auto& c : std::vector<Case>{
             {EditionId::PortugueseA, "Progresso Total   7%", "a     Progresso42%"},
             {EditionId::TurkishA, "Genel \xC4\xB0lerleme   %7", "a     \xC4\xB0lerle%42"},
             {EditionId::EnglishA, "Total Progress   7%", "a  Progress  42%"},
             {EditionId::PortugueseB, "Progresso Total   7%", "a     Progresso42%"},
             {EditionId::EnglishB, "Genel \xC4\xB0lerleme    7%", "a     \xC4\xB0lerle%42"},
             {EditionId::EnglishB2, "Genel \xC4\xB0lerleme    7%", "a     \xC4\xB0lerle%42"}}) {
        LoadingFixture f(c.id);
        f.loadModule("mainloading.swf");
        auto screen = MaxLoading::Instance();
        // The screen is never shown here: once the clip exists, its texts can be written off the
        // stage too.
        screen->setProgress(7);
        screen->setItemLoaderInfo(0.42, Value(u"a"));
        EXPECT_EQ(utf8(textOf(screen->clip().get(), u"loadPro")), c.total) << int(c.id);
        EXPECT_EQ(utf8(textOf(screen->clip().get(), u"childLoadPro")), c.item) << int(c.id);
        // Gives up the singleton, so the next edition builds its own screen instead of getting
        // this one.
        screen->hide();
    }
}

TEST_F(MaxLoadingTest, ADownloadedBackgroundIsUsedOnlyWithinNineHundredToAThousandByFiveToSixHundred) {
    struct Case { int w, h; bool used; };
    // The limits themselves are allowed, 900 to 1000 wide and 500 to 600 high. Each refused size
    // misses by a single pixel on one side: 1001, 499, 899 and 601.
    for (const auto& c : std::vector<Case>{{900, 500, true}, {1000, 600, true}, {950, 550, true}, {1001, 600, false},
                                           {900, 499, false}, {899, 550, false}, {950, 601, false}}) {
        auto screen = shown();
        // Kept in a variable so that the object lives on and its pointer can be compared below.
        const Value bg = picture(c.w, c.h);
        screen->addBgToMc(record(bg));
        // From here to the end of the round this name means the picture and hides the helper
        // function shown().
        auto shown = background(screen);
        ASSERT_TRUE(shown) << c.w << "x" << c.h;
        // Compares identity and not size: a picture that fits must be the very object handed over.
        EXPECT_EQ(shown.get() == bg.objectPtr(), c.used) << c.w << "x" << c.h;
        if (!c.used) {
            // None of the refused pictures is 1000 wide, so this width tells the built-in one
            // apart.
            EXPECT_EQ(shown->width(), 1000) << "the built-in picture";
        }
        screen->hide();
    }
    // No download, or something that is no bitmap: the built-in one; a missing class too: nothing.
    for (const Value& bg : {Value(flash::null), Value(flash::create<flash::display::Sprite>())}) {
        auto screen = shown();
        screen->addBgToMc(record(bg));
        ASSERT_TRUE(background(screen));
        EXPECT_NE(background(screen).get(), bg.objectPtr());
        screen->hide();
    }
    auto screen = shown();
    // Neither source gives a picture: there is no download and the url names no existing class, so
    // the place stays empty.
    screen->addBgToMc(record(flash::null, u"asset.loading.NoSuchPicture"));
    EXPECT_FALSE(background(screen));
}

TEST_F(MaxLoadingTest, WithoutItsModuleTheScreenAsksForItAndShowsItselfOnArrival) {
    // Held before the screen is made, so that the module can be found whenever the request goes
    // out.
    holdModules();
    auto screen = MaxLoading::Instance();
    EXPECT_FALSE(screen->clip());
    screen->addBgToMc(record(picture(950, 550)));  // ignored: there is no clip yet
    screen->setProgress(30);
    screen->show(stage);
    EXPECT_FALSE(screen->parent()) << "the module's arrival shows the screen";
    ASSERT_TRUE(runUntil([&] { return screen->clip() != nullptr; }));
    EXPECT_EQ(hooks.fetched, std::vector<std::u16string>{mainloadingUrl()});
    EXPECT_EQ(screen->parent(), stage.get());
    // The arriving module puts the screen above whatever else is on the stage.
    EXPECT_EQ(stage->getChildAt(stage->numChildren() - 1).get(), screen.get());
    EXPECT_FALSE(background(screen)) << "a background handed over before the clip is not kept";
    // The 30 set before the clip existed is not caught up on: the new clip starts at frame 1.
    EXPECT_EQ(barFrame(screen->clip().get(), u"progressBarMc"), 1);
    // Centred for 1000 x 600 on this 1000 x 600 stage, and following a resize on the next frame.
    EXPECT_EQ(screen->holder()->x(), 0);
    // The margins become (1200 - 1000) / 2 = 100 and (700 - 600) / 2 = 50. At 30 frames a second a
    // frame takes about 33 ms, so the 50 ms below contain at least one.
    stage->setSurfaceSize(1200, 700);
    advance(50);
    EXPECT_EQ(screen->holder()->x(), 100);
    EXPECT_EQ(screen->holder()->y(), 50);
}

TEST_F(MaxLoadingTest, AModuleThatArrivesAfterHideChangesNothing) {
    holdModules();
    auto screen = MaxLoading::Instance();
    screen->show(stage);
    screen->hide();
    advance(500);
    // The module did arrive, so the missing clip below comes from the screen ignoring it and not
    // from a failed download.
    EXPECT_TRUE(flash::system::ApplicationDomain::currentDomain()->hasDefinition(u"asset.loading.MainLoadingAsset"));
    EXPECT_FALSE(screen->clip());
    EXPECT_FALSE(screen->parent());
    EXPECT_NE(MaxLoading::Instance(), screen) << "hide cleared the singleton";
    // The check above built a new singleton; hiding it keeps it from lingering after the test.
    MaxLoading::Instance()->hide();
}

TEST_F(MaxLoadingTest, AMissingModuleLeavesTheScreenOffTheStageAndItsCallsHarmless) {
    hooks.missing(mainloadingUrl());
    auto screen = MaxLoading::Instance();
    screen->show(stage);
    advance(200);
    EXPECT_FALSE(screen->clip());
    EXPECT_FALSE(screen->parent());
    // Without a clip each of these calls, hide included, has to pass without throwing.
    screen->setProgress(50);
    screen->setItemLoaderInfo(0.5, Value(u"x"));
    screen->addBgToMc(record(flash::null));
    screen->hide();
}

TEST_F(MaxLoadingTest, TheNetTipsShowOnlyWhenTheSwitchIsOn) {
    auto screen = shown();
    EXPECT_FALSE(child(screen, u"netTips")->visible());
    screen->hide();
    // Set after the old screen is hidden and before a new one is made, so the new clip is built
    // with the switch on.
    MaxLoading::showNetTips = true;
    screen = shown();
    EXPECT_TRUE(child(screen, u"netTips")->visible());
    EXPECT_FALSE(child(screen, u"notice")->visible()) << "lineage A hides the notice button";
    // The class as the domain knows it must show the same value as the C++ static set above.
    const auto cls = domain->getDefinition(u"loading.MaxLoading");
    EXPECT_TRUE(cls->getProperty(u"showNetTips").toBoolean());
}

TEST(MaxLoadingEditions, TheEditionsWithoutTheNetTipsSwitchLeaveTheArtAsItIs) {
    for (EditionId id : {EditionId::EnglishA, EditionId::PortugueseB, EditionId::EnglishB}) {
        LoadingFixture f(id);
        f.loadModule("mainloading.swf");
        auto screen = MaxLoading::Instance();
        EXPECT_TRUE(LoadingArt::child<flash::display::DisplayObject>(screen->clip().get(), u"netTips")->visible()) << int(id);
        // Among the three editions only EnglishA belongs to lineage A, where the notice button is
        // hidden.
        EXPECT_EQ(LoadingArt::child<flash::display::DisplayObject>(screen->clip().get(), u"notice")->visible(),
                  id != EditionId::EnglishA)
            << int(id);
        const auto cls = f.domain->getDefinition(u"loading.MaxLoading");
        // In these editions the class has no such property, so reading it by name throws instead
        // of giving false.
        EXPECT_THROW(cls->getProperty(u"showNetTips"), flash::ReferenceError) << int(id);
        screen->hide();
    }
}

// ---- the doctor and notice frames

class MaxLoadingFramesTest : public MaxLoadingTest {
protected:
    // The base class has already built the fixture, so the hooks exist. Tests that want a frame at
    // once also load the frames' module themselves.
    MaxLoadingFramesTest() { holdModules(); }
    void tapButton(const std::shared_ptr<MaxLoading>& screen, const char16_t* name) { tapOn(child(screen, name)); }
    // The frame's minimise button sends "min".
    void minimise(const std::shared_ptr<flash::display::DisplayObject>& frame) {
        // The event is sent by hand, so the tests need not find the button inside the frame.
        auto event = flash::create<flash::events::Event>(u"min");
        frame->dispatchEvent(*event);
    }
};

TEST_F(MaxLoadingFramesTest, TwoClicksBeforeTheFramesModuleArrivesEndWithOneDoctorFrame) {
    auto screen = shown();
    tapButton(screen, u"doctor");
    // The second click comes while the module is still on its way and must not lead to a second
    // frame.
    tapButton(screen, u"doctor");
    EXPECT_FALSE(screen->doctorFrame());
    ASSERT_TRUE(runUntil([&] { return screen->doctorFrame() != nullptr; }));
    // Extra time in which a second frame, had the other click caused one, would show up in the
    // count below.
    advance(100);
    int frames = 0;
    // The panelClass property marks a child as a frame, and each hit adds 1 to the count.
    for (const auto& c : screen->children()) frames += c->hasProperty(u"panelClass");
    EXPECT_EQ(frames, 1);
    // Placed every frame from the stage size: (1000 - 546) / 2 + 20, (600 - 410) / 2.
    EXPECT_EQ(screen->doctorFrame()->x(), 247);
    EXPECT_EQ(screen->doctorFrame()->y(), 95);
    EXPECT_EQ(screen->getChildAt(screen->numChildren() - 1), screen->doctorFrame());
}

TEST_F(MaxLoadingFramesTest, OpeningOneKindClosesTheOtherAndTheNoticeFrameIsLoaded) {
    // With the module already in the domain a click opens the frame at once, so no waiting is
    // needed below.
    loadModule("18.png");
    auto screen = shown();
    tapButton(screen, u"doctor");
    auto doctor = screen->doctorFrame();
    ASSERT_TRUE(doctor);
    // Lineage A hides this button, so the test shows it before tapping it.
    child(screen, u"notice")->setVisible(true);
    tapButton(screen, u"notice");
    EXPECT_FALSE(screen->doctorFrame());
    // The variable still holds the closed frame, which makes it possible to see that it left its
    // parent.
    EXPECT_FALSE(doctor->parent());
    auto notice = std::dynamic_pointer_cast<notice::NoticeView>(screen->noticeFrame());
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->loads, 1);
    EXPECT_NE(notice->body().find(u"Server maintenance"), std::u16string::npos);
    // The frame's own close disposes it, and the screen forgets it.
    tapOn(notice->panel()->getChildByName(u"closeBtn"));
    EXPECT_FALSE(screen->noticeFrame());
    EXPECT_FALSE(notice->parent());
}

TEST_F(MaxLoadingFramesTest, AMinimisedFrameHidesAndItsButtonGlowsForThreeSeconds) {
    loadModule("18.png");
    auto screen = shown();
    tapButton(screen, u"doctor");
    auto frame = screen->doctorFrame();
    minimise(frame);
    EXPECT_FALSE(frame->visible());
    // The argument false picks the glow of the doctor button, as the target below confirms.
    auto glow = screen->glowOf(false);
    ASSERT_TRUE(glow);
    EXPECT_EQ(glow->target(), child(screen, u"doctor"));
    // On a clock that starts at the first minimise, the second comes at 2000 ms and its glow is
    // due to end at 5000. It is still there at 4900 and gone at 5100, while the first would have
    // ended at 3000.
    advance(2000);
    minimise(frame);  // again within the 3000 ms: one glow, counted from now
    EXPECT_FALSE(glow->target()) << "disposed";
    auto second = screen->glowOf(false);
    ASSERT_TRUE(second);
    advance(2900);
    EXPECT_EQ(screen->glowOf(false), second);
    advance(200);
    EXPECT_FALSE(screen->glowOf(false));
    EXPECT_FALSE(second->target());
    // The next click shows the same frame again.
    tapButton(screen, u"doctor");
    // Minimising only hid the frame, so the click brings back the same object and builds no new
    // one.
    EXPECT_EQ(screen->doctorFrame(), frame);
    EXPECT_TRUE(frame->visible());
}

TEST_F(MaxLoadingFramesTest, HideDisposesTheFramesAndEndsAGlowThatStillRuns) {
    loadModule("18.png");
    auto screen = shown();
    tapButton(screen, u"doctor");
    // Cast to the component type because the test reads its isDie flag after the hide.
    auto frame = std::dynamic_pointer_cast<com::jostrel::ui::core::Component>(screen->doctorFrame());
    minimise(frame);
    auto glow = screen->glowOf(false);
    ASSERT_TRUE(glow);
    // Taken before the hide, so that the clip can still be checked afterwards.
    auto clip = screen->clip();
    screen->hide();
    EXPECT_TRUE(frame->isDie);
    EXPECT_FALSE(glow->target()) << "the glow ends with its button";
    EXPECT_FALSE(screen->glowOf(false));
    EXPECT_FALSE(screen->parent());
    EXPECT_FALSE(clip->parent());
    EXPECT_EQ(screen->numChildren(), 0);
    // Well past the glow's 3000 ms: a delay left behind would fire in this time, and an error from
    // it would land in uncaught.
    advance(4000);  // the glow's delay was cancelled with it
    EXPECT_TRUE(uncaught.empty());
}

TEST_F(MaxLoadingFramesTest, AFramesModuleThatArrivesAfterHideMakesNoFrame) {
    auto screen = shown();
    tapButton(screen, u"doctor");
    // Hidden while the module is still under way, so its arrival finds a screen that is no longer
    // in use.
    screen->hide();
    advance(300);
    // Shows that the module did land, so the absent frame is the screen's doing.
    EXPECT_TRUE(domain->hasDefinition(u"doctor.DoctorStyle"));
    EXPECT_FALSE(screen->doctorFrame());
    EXPECT_EQ(screen->numChildren(), 0);
}

TEST_F(MaxLoadingFramesTest, AFramesModuleWithoutTheStyleMakesNoFrameAndALaterClickAsksAgain) {
    hooks.missing(frames18Url());
    auto screen = shown();
    tapButton(screen, u"doctor");
    advance(200);
    EXPECT_FALSE(screen->doctorFrame());
    // A failed load must leave the button usable: the second click has to end as quietly as the
    // first, with no frame and no uncaught error.
    tapButton(screen, u"doctor");
    advance(200);
    EXPECT_FALSE(screen->doctorFrame());
    EXPECT_TRUE(uncaught.empty());
}

}  // namespace
