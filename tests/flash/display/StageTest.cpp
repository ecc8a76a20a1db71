/*
 * Checks how the stage belongs to a player, sizes and scales a movie onto a surface, moves focus,
 * and parses settings given as text. Each test first makes a Player, because Stage::current()
 * hands out the stage of the player now in force. Sizes and modes then go in through the stage's
 * setters, and the results are read back as reported sizes, as the stageToSurface() matrix, or as
 * events gathered by listeners. Pointer tests go the other way, from a surface point through
 * surfaceToStage() into the stage's input.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "flash/core/Player.h"
#include "flash/core/Utf8.h"
#include "flash/display/Bitmap.h"
#include "flash/display/Sprite.h"
#include "flash/display/Stage.h"
#include "flash/display/StageInput.h"
#include "flash/events/FocusEvent.h"
#include "flash/events/FullScreenEvent.h"
#include "flash/events/MouseEvent.h"
#include "flash/text/TextField.h"

using namespace flash;
using namespace flash::display;
using flash::events::Event;

// The current stage follows the lifetime of players: an inner Player takes over while its scope
// lasts, and its destruction hands the role back to the first. The frame rate set on the stage is
// read back from the player, so the two must agree on one value.
TEST(Stage, BelongsToTheCurrentPlayer) {
    Player first;
    auto stage = Stage::current();
    EXPECT_EQ(Stage::current(), stage);
    EXPECT_EQ(first.stage(), stage);
    {
        Player second;
        EXPECT_NE(Stage::current(), stage);
    }
    EXPECT_EQ(Stage::current(), stage);
    stage->setFrameRate(40);
    EXPECT_DOUBLE_EQ(first.frameRate(), 40);
}

TEST(Stage, SizeFollowsTheSurfaceWithoutScalingAndTheMovieOtherwise) {
    Player player;
    auto stage = Stage::current();
    int resizes = 0;
    stage->addEventListener(Event::RESIZE, [&](Event&) { ++resizes; });
    // Before any movie or surface size is set the width is 0.
    EXPECT_EQ(stage->stageWidth(), 0);
    stage->setMovieSize(1000, 600);
    stage->setSurfaceSize(853, 480);
    stage->setSurfaceSize(853, 480);  // unchanged: no event
    EXPECT_EQ(resizes, 1);
    EXPECT_EQ(stage->scaleMode(), u"showAll");
    EXPECT_EQ(stage->stageWidth(), 1000);
    // "showAll" takes the smaller of the two ratios, 853 / 1000 = 0.853 and 480 / 600 = 0.8, so
    // that the whole movie fits.
    const geom::Affine fit = stage->stageToSurface();
    EXPECT_NEAR(fit.a, 0.8, 1e-9);                // 480 / 600
    // The movie is 1000 * 0.8 = 800 wide, which leaves 53 over. Half of that is 26.5, and
    // std::round takes it to 27, so the movie starts on a whole pixel.
    EXPECT_DOUBLE_EQ(fit.tx, std::round((853 - 800) / 2.0));  // centred
    stage->setScaleMode(u"noScale");
    stage->setAlign(u"lt");
    EXPECT_EQ(stage->align(), u"TL");
    EXPECT_EQ(stage->stageWidth(), 853);
    EXPECT_EQ(stage->stageHeight(), 480);
    EXPECT_TRUE(stage->stageToSurface().isIdentity());
    EXPECT_THROW(stage->setScaleMode(u"stretch"), ArgumentError);
}

// The game's 1000 by 600 screen on a 16:9 phone surface: under the scaling modes the stage reports the
// movie's size, the renderer fits it to the surface and a tap on the surface lands where it shows.
TEST(Stage, ScalingModesReportTheMovieSizeAndMapThePointerBackIntoIt) {
    Player player;
    auto stage = Stage::current();
    stage->setMovieSize(1000, 600);
    stage->setSurfaceSize(853, 480);
    stage->setAlign(u"TL");
    // A button in the screen's bottom right corner, as the big loading screen's Doctor button.
    auto corner = create<Sprite>();
    corner->graphics()->beginFill(0xFF0000);
    corner->graphics()->drawRect(0, 0, 100, 60);
    corner->setX(900);
    corner->setY(540);
    stage->addChild(corner);
    int downs = 0;
    corner->addEventListener(events::MouseEvent::MOUSE_DOWN, [&](Event&) { ++downs; });
    struct Case {
        const char16_t* mode;
        int32_t width, height;  // what the stage reports
        double scaleX, scaleY;
        bool cornerShows;
    };
    // "showAll" uses the smaller ratio on both axes, "noBorder" the larger, and "exactFit" each
    // axis its own. The button's centre (950, 570) falls at y = 570 * 0.853 = 486.21 under
    // "noBorder", below the 480 high surface. Under "noScale" its x of 950 lies past the width of
    // 853. Under "showAll" it shows at (760, 456).
    for (const Case& c : std::vector<Case>{{u"showAll", 1000, 600, 0.8, 0.8, true},
                                           {u"exactFit", 1000, 600, 0.853, 0.8, true},
                                           {u"noBorder", 1000, 600, 0.853, 0.853, false},
                                           {u"noScale", 853, 480, 1, 1, false}}) {
        stage->setScaleMode(c.mode);
        const std::string label = toUtf8(c.mode);
        EXPECT_EQ(stage->stageWidth(), c.width) << label;
        EXPECT_EQ(stage->stageHeight(), c.height) << label;
        const geom::Affine fit = stage->stageToSurface();
        EXPECT_DOUBLE_EQ(fit.a, c.scaleX) << label;
        EXPECT_DOUBLE_EQ(fit.d, c.scaleY) << label;
        double sx, sy;  // the corner button's centre on the surface
        fit.apply(950, 570, sx, sy);
        EXPECT_EQ(sx <= 853 && sy <= 480, c.cornerShows) << label;
        double x, y;
        // The way back must undo the fit for points outside the surface as well, so this is
        // checked before the hidden cases are left out.
        stage->surfaceToStage(sx, sy, x, y);
        EXPECT_NEAR(x, 950, 1e-9) << label;
        EXPECT_NEAR(y, 570, 1e-9) << label;
        if (!c.cornerShows) continue;
        const int before = downs;
        // The input takes stage coordinates, so the surface point has to be converted first. The
        // release pairs with the press, so that the next mode starts with the button up.
        stage->input().mouseDown(x, y);
        stage->input().mouseUp(x, y);
        EXPECT_EQ(downs, before + 1) << label;
    }
    // "showAll" on a wider surface: the movie keeps its proportions, with bars where it does not reach.
    stage->setScaleMode(u"showAll");
    // The "TL" set at the top would still hold here; an empty align centres the movie. The scale
    // is min(1200 / 1000, 600 / 600) = 1, and the bars are (1200 - 1000) / 2 = 100 wide.
    stage->setAlign(u"");
    stage->setSurfaceSize(1200, 600);
    EXPECT_EQ(stage->stageToSurface().a, 1);
    EXPECT_EQ(stage->stageToSurface().tx, 100);
}

TEST(Stage, QualityDisplayStateAndTheirEvents) {
    Player player;
    auto stage = Stage::current();
    // Quality is accepted in lower case and reads back in upper case, while a word outside the
    // known set throws.
    stage->setQuality(u"low");
    EXPECT_EQ(stage->quality(), u"LOW");
    EXPECT_THROW(stage->setQuality(u"ultra"), ArgumentError);
    std::vector<bool> fullScreen;
    stage->addEventListener(events::FullScreenEvent::FULL_SCREEN, [&](Event& e) {
        fullScreen.push_back(static_cast<events::FullScreenEvent&>(e).fullScreen());
    });
    stage->setDisplayState(u"fullScreenInteractive");
    // Setting the state it already has sends no event, which is why the log holds one true and not
    // two.
    stage->setDisplayState(u"fullScreenInteractive");
    stage->setDisplayState(u"normal");
    EXPECT_EQ(fullScreen, (std::vector<bool>{true, false}));
    EXPECT_THROW(stage->setDisplayState(u"maximised"), ArgumentError);
}

TEST(Stage, FocusMovesWithEventsAndLeavesObjectsThatLeaveTheStage) {
    Player player;
    auto stage = Stage::current();
    auto a = create<Sprite>(), b = create<Sprite>();
    stage->addChild(a);
    stage->addChild(b);
    std::vector<std::string> log;
    for (auto [o, n] : {std::pair{a, "a"}, std::pair{b, "b"}}) {
        // The listeners outlive this loop round, so each one keeps its own copy of the name. A
        // reference would dangle by the time the focus moves.
        const std::string name = n;
        o->addEventListener(events::FocusEvent::FOCUS_IN, [&log, name](Event& e) {
            if (e.eventPhase() == events::EventPhase::AtTarget) log.push_back(name + " in");
        });
        o->addEventListener(events::FocusEvent::FOCUS_OUT, [&log, name](Event& e) {
            if (e.eventPhase() == events::EventPhase::AtTarget) log.push_back(name + " out");
        });
    }
    stage->setFocus(a);
    stage->setFocus(b);
    // The old holder hears of its loss before the new one hears of its gain. The first setFocus
    // had no holder to notify, so the log starts with "a in".
    EXPECT_EQ(log, (std::vector<std::string>{"a in", "a out", "b in"}));
    // Taking the focused object off the stage must clear the focus, or the stage would go on
    // naming an object it no longer shows.
    stage->removeChild(b);
    EXPECT_EQ(stage->focus(), nullptr);
}

TEST(Stage, SettingsSetByNameReadBackByTheirRuntimeNames) {
    Player player;
    auto stage = Stage::current();
    struct Case {
        std::u16string set, read;
    };
    // Neither letter case nor letter order matters: "LT" and "tl" both read back as "TL", with the
    // vertical letter first. Of the opposed pair "TB" the top wins, and text without a known
    // letter gives the empty, centred align.
    for (const auto& c : std::vector<Case>{{u"", u""}, {u"t", u"T"}, {u"B", u"B"}, {u"l", u"L"}, {u"R", u"R"},
                                           {u"tl", u"TL"}, {u"LT", u"TL"}, {u"rt", u"TR"}, {u"bl", u"BL"},
                                           {u"br", u"BR"}, {u"TB", u"T"}, {u"xyz", u""}}) {
        stage->setProperty(u"align", Value(c.set));
        EXPECT_EQ(stage->getProperty(u"align").toString(), c.read) << std::string(c.set.begin(), c.set.end());
    }
    for (const char16_t* mode : {u"exactFit", u"noBorder", u"noScale", u"showAll"}) {
        std::u16string shouted(mode);
        // Subtracting 32 turns an ASCII small letter into its capital, as 'a' (97) into 'A' (65).
        // The sum is an int, hence the cast back. "noScale" goes in as "NOSCALE" and must read
        // back in its mixed-case form.
        for (auto& ch : shouted) ch = ch >= u'a' && ch <= u'z' ? char16_t(ch - 32) : ch;
        stage->setProperty(u"scaleMode", Value(shouted));
        EXPECT_EQ(stage->getProperty(u"scaleMode").toString(), mode);
    }
    auto bitmap = create<Bitmap>();
    for (const char16_t* snap : {u"never", u"always", u"auto"}) {
        bitmap->setProperty(u"pixelSnapping", Value(std::u16string(snap)));
        EXPECT_EQ(bitmap->getProperty(u"pixelSnapping").toString(), snap);
    }
    EXPECT_THROW(bitmap->setPixelSnapping(u"sometimes"), ArgumentError);
    auto field = create<text::TextField>();
    EXPECT_EQ(field->getProperty(u"type").toString(), u"dynamic");
    field->setProperty(u"type", Value(std::u16string(u"input")));
    EXPECT_EQ(field->type(), u"input");
    // Becoming an input field also makes the field a tab stop, without tabEnabled being set here.
    EXPECT_TRUE(field->tabEnabled());
    EXPECT_THROW(field->setType(u"password"), ArgumentError);
}
