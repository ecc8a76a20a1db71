/*
 * Drives the on-screen touch controls the way a finger would and checks what comes out of them. A
 * fixture puts the controls on a test stage, collects their save, log and zoom callbacks in
 * vectors, and taps buttons at the centre of their bounds. A second helper listens on the stage
 * and notes key and pointer events in order, which shows what a game would see and what the
 * controls hold back. Shortcut buttons can be tapped once the star has opened their panel, and a
 * changed stage size takes effect on a later frame, so tests advance the player first.
 */
#include "host/TouchControls.h"

#include <gtest/gtest.h>

#include <cmath>

#include "HostServicesFake.h"
#include "flash/core/NumberText.h"
#include "flash/core/Utf8.h"
#include "flash/desktop/NativeApplication.h"
#include "flash/events/KeyboardEvent.h"
#include "flash/events/MouseEvent.h"
#include "flash/text/TextField.h"
#include "flash/ui/InputDriver.h"

namespace host {

using flash::Value;
using flash::events::Event;
using flash::events::KeyboardEvent;
using flash::events::MouseEvent;
using testing::StageFixture;

namespace {

// Owns the controls and the records of their callbacks. The stage comes from the base class and so
// exists before the input driver is built on it.
struct ControlsFixture : StageFixture {
    std::shared_ptr<TouchControls> controls;
    std::vector<std::pair<std::u16string, Value>> saves;
    std::vector<std::u16string> lines;
    std::vector<int32_t> zooms;
    flash::ui::InputDriver input{stage};

    explicit ControlsFixture(int32_t width = 1280, int32_t height = 720,
                             std::shared_ptr<flash::Object> settings = nullptr)
        : StageFixture(width, height) {
        controls = flash::create<TouchControls>(stage, std::move(settings));
        controls->onSave = [this](const std::u16string& k, const Value& v) { saves.emplace_back(k, v); };
        controls->log = [this](const std::u16string& m) { lines.push_back(m); };
        controls->onZoom = [this](int32_t d) { zooms.push_back(d); };
        uiLayer->addChild(controls);
        // Comes after the callbacks are set and the controls are on the layer. The tests take the
        // buttons from this layout; building it saves no setting, which is why a later test can
        // count exactly two saves.
        controls->rebuild();
    }

    // Works from bounds in stage coordinates, so a tap hits the object wherever the layout has put
    // it.
    void tap(const flash::display::DisplayObject& object) {
        const auto box = object.boundsIn(stage.get(), false);
        input.tap(box.x + box.width / 2, box.y + box.height / 2);
    }
};

// Records the key and pointer events that reach the stage, as the game's listeners would see them.
struct GameListener {
    std::vector<std::u16string> seen;
    // The handlers keep a pointer to this object and are not removed, so it must not be copied or
    // moved, and no event may be sent once it is gone. The tests declare it after the fixture for
    // that reason.
    explicit GameListener(flash::display::Stage& stage) {
        for (const auto* type : {&KeyboardEvent::KEY_DOWN, &KeyboardEvent::KEY_UP})
            stage.addEventListener(*type, [this](Event& e) {
                auto& key = static_cast<KeyboardEvent&>(e);
                // A key is noted as type, key code and character code, for example "keyDown
                // 66/98"; pointer events are noted by type alone.
                seen.push_back(e.type() + u" " + flash::intToString(key.keyCode()) + u"/" +
                               flash::intToString(key.charCode()));
            });
        for (const auto* type : {&MouseEvent::MOUSE_DOWN, &MouseEvent::MOUSE_UP, &MouseEvent::CLICK})
            stage.addEventListener(*type, [this](Event& e) { seen.push_back(e.type()); });
    }
};

}  // namespace

TEST(TouchControls, TheTableHoldsEveryShortcutWithItsKeyInTheLabel) {
    // Stops before the last row, which is Esc and follows other rules. Adding one to row instead
    // of subtracting from size also avoids wrapping on an empty table.
    for (size_t row = 0; row + 1 < TouchControls::SHORTCUTS.size(); ++row) {
        const auto& s = TouchControls::SHORTCUTS[row];
        const std::u16string label = s.label;
        EXPECT_LE(label.size(), 15u) << row;
        EXPECT_TRUE(s.keyCode >= 'A' && s.keyCode <= 'Z') << row;
        // Lower-case letters lie 32 above capitals: B is 66 and sends character 98.
        EXPECT_EQ(s.charCode, s.keyCode + 32) << row;
        EXPECT_TRUE(label.ends_with(std::u16string(u" (") + char16_t(s.keyCode) + u")")) << row;
    }
    const auto& esc = TouchControls::SHORTCUTS.back();
    EXPECT_EQ(esc.keyCode, 27u);
    EXPECT_EQ(esc.charCode, 27u);
    EXPECT_TRUE(std::u16string(esc.label).ends_with(u" (Esc)"));
    EXPECT_EQ(std::u16string(TouchControls::SHORTCUTS[0].label).back(), u')');
    EXPECT_EQ(TouchControls::SHORTCUTS[0].keyCode, 66u);
}

TEST(TouchControls, StoredSettingsChooseTheSetsShown) {
    struct Case {
        std::shared_ptr<flash::Object> settings;
        bool star, zoom;
    };
    // A setting that is absent counts as on, whether the whole settings object is null or just the
    // key is missing.
    const std::vector<Case> cases{
        {nullptr, true, true},
        {flash::newObject(), true, true},
        {flash::newObject({{u"ctlShortcuts", Value(false)}}), false, true},
        {flash::newObject({{u"ctlPinch", Value(false)}}), true, false},
        {flash::newObject({{u"ctlShortcuts", Value(false)}, {u"ctlPinch", Value(false)}}), false, false},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        ControlsFixture f(1280, 720, cases[i].settings);
        EXPECT_EQ(bool(f.controls->toggleButton()), cases[i].star) << i;
        EXPECT_EQ(bool(f.controls->bar()), cases[i].star) << i;
        EXPECT_EQ(bool(f.controls->zoomInButton()), cases[i].zoom) << i;
        // Each set adds two children, star with panel and plus with minus. The panel is counted
        // although it is closed.
        EXPECT_EQ(f.controls->numChildren(), (cases[i].star ? 2 : 0) + (cases[i].zoom ? 2 : 0)) << i;
    }
}

TEST(TouchControls, SizesAndPlacesFollowTheStageHeight) {
    struct Case {
        int32_t width, height;
        double unit;
        double starTop;
        double panelTop;  // centred on the star, kept 4 pixels inside the stage
    };
    // The unit is 7 percent of the height but at least 40: 1080 gives 75.6, while 480 would give
    // 33.6 and is raised. At height 400 the centred panel would start at 75.2 and end at 424.8, so
    // it moves up to 46.4. At 300 that same rule gives -53.6, and the top limit of 4 takes over.
    const std::vector<Case> cases{
        {1920, 1080, 75.6, 550, 550 + 37.8 - 8.74 * 75.6 / 2},
        {853, 480, 40, 264, 264 + 20 - 8.74 * 40 / 2},
        {711, 400, 40, 230, 400 - 8.74 * 40 - 4},  // the bottom edge limits it
        {533, 300, 40, 188, 4},                    // too tall for the stage: the top edge wins
    };
    for (const auto& c : cases) {
        ControlsFixture f(c.width, c.height);
        const double u = f.controls->unit();
        EXPECT_DOUBLE_EQ(u, c.unit) << c.height;
        const auto& star = *f.controls->toggleButton();
        EXPECT_DOUBLE_EQ(star.x(), 4);
        EXPECT_DOUBLE_EQ(star.y(), c.starTop) << c.height;
        EXPECT_DOUBLE_EQ(star.boxWidth(), u);
        const auto& bar = *f.controls->bar();
        EXPECT_DOUBLE_EQ(bar.x(), 4 + u + 8);
        EXPECT_NEAR(bar.y(), c.panelTop, 1e-9) << c.height;
        EXPECT_NEAR(bar.width(), 10.3 * u, 1e-9);
        // Nine rows at a step of 0.96: 0.1 above, 8 steps, a button of 0.86 and 0.1 below make
        // 8.74 units.
        EXPECT_NEAR(bar.height(), 8.74 * u, 1e-9);
        // Row i in column i mod 3 and row i div 3.
        const auto& last = *f.controls->shortcutButton(24);
        EXPECT_NEAR(last.x(), 0.1 * u, 1e-9);
        EXPECT_NEAR(last.y(), (0.1 + 8 * 0.96) * u, 1e-9);
        const auto& sixth = *f.controls->shortcutButton(5);
        EXPECT_NEAR(sixth.x(), (0.1 + 2 * 3.4) * u, 1e-9);
        EXPECT_NEAR(sixth.boxHeight(), 0.86 * u, 1e-9);
        const auto& plus = *f.controls->zoomInButton();
        const auto& minus = *f.controls->zoomOutButton();
        EXPECT_DOUBLE_EQ(plus.x(), c.width - u - 4);
        // The top is rounded to a whole pixel: 0.42 * 1080 = 453.6 becomes 454.
        EXPECT_DOUBLE_EQ(plus.y(), std::round(0.42 * c.height));
        EXPECT_NEAR(minus.y(), plus.y() + 1.25 * u, 1e-9);
    }
}

TEST(TouchControls, LabelsShrinkToFitTheirBoxButNotBelowNine) {
    // A character is taken as 0.58 of the font size wide and may use 92 percent of the box. Five
    // characters at size 20 need 58 of 92 and keep their size; fifteen come down to about 10.57;
    // in a box of 40 they would need 4.23 and stop at 9.
    EXPECT_DOUBLE_EQ(ControlButton::fittedFontSize(20, 100, 5), 20);
    EXPECT_NEAR(ControlButton::fittedFontSize(20, 100, 15), 0.92 * 100 / (0.58 * 15), 1e-12);
    EXPECT_DOUBLE_EQ(ControlButton::fittedFontSize(20, 40, 15), 9);
}

TEST(TouchControls, TheStarOpensAndClosesThePanelAndEveryLayoutClosesIt) {
    ControlsFixture f;
    EXPECT_FALSE(f.controls->barOpen());
    f.tap(*f.controls->toggleButton());
    EXPECT_TRUE(f.controls->barOpen());
    f.tap(*f.controls->toggleButton());
    EXPECT_FALSE(f.controls->barOpen());

    // A change of stage size, seen on the next frame, shown or hidden.
    f.tap(*f.controls->toggleButton());
    // Hidden on purpose: the size must be followed even while nothing is shown, or the controls
    // would come back with the old layout.
    f.controls->setVisible(false);
    f.stage->setSurfaceSize(1000, 600);
    f.player.advance(50);
    EXPECT_FALSE(f.controls->barOpen());
    // 7 percent of the new height of 600.
    EXPECT_DOUBLE_EQ(f.controls->unit(), 42);

    // A write of a setting, even of its current value, saves and lays out again.
    f.controls->setVisible(true);
    f.tap(*f.controls->toggleButton());
    ASSERT_TRUE(f.controls->barOpen());
    // The setting is on already, so this shows that saving and laying out don't depend on a
    // change.
    f.controls->setShowShortcuts(true);
    EXPECT_FALSE(f.controls->barOpen());
    f.controls->setPinch(false);
    EXPECT_FALSE(f.controls->zoomInButton());
    ASSERT_EQ(f.saves.size(), 2u);
    EXPECT_EQ(f.saves[0], (std::pair<std::u16string, Value>{u"ctlShortcuts", Value(true)}));
    EXPECT_EQ(f.saves[1], (std::pair<std::u16string, Value>{u"ctlPinch", Value(false)}));
}

TEST(TouchControls, AShortcutTapSendsKeyDownThenKeyUpAndGoesOnToTheStage) {
    struct Case {
        size_t row;
        std::u16string keys;
    };
    for (const auto& c : std::vector<Case>{{0, u"66/98"}, {3, u"90/122"}, {24, u"27/27"}}) {
        ControlsFixture f;
        bool appSawKey = false;
        // The application object is shared beyond this fixture and the handler refers to a local
        // variable, so it is removed again at the end of the pass.
        auto app = flash::desktop::NativeApplication::nativeApplication();
        const auto handle = app->addEventListener(KeyboardEvent::KEY_DOWN, [&](Event&) { appSawKey = true; });
        GameListener game(*f.stage);

        f.tap(*f.controls->toggleButton());
        // Drops the events of the tap on the star, which reach the stage too.
        game.seen.clear();
        f.tap(*f.controls->shortcutButton(c.row));
        // The keys come between mouseUp and click because a click reaches the button first and
        // bubbles up to the stage afterwards.
        EXPECT_EQ(game.seen, (std::vector<std::u16string>{u"mouseDown", u"mouseUp", u"keyDown " + c.keys,
                                                          u"keyUp " + c.keys, u"click"}))
            << c.row;
        EXPECT_FALSE(f.controls->barOpen());
        EXPECT_FALSE(appSawKey);
        app->removeEventListener(KeyboardEvent::KEY_DOWN, handle);
    }
}

TEST(TouchControls, ASentKeyGoesToTheStageNotToTheFocusedField) {
    ControlsFixture f;
    auto field = flash::create<flash::text::TextField>();
    field->setType(u"input");
    f.uiLayer->addChild(field);
    f.stage->setFocus(field);
    std::vector<std::u16string> targets;
    f.stage->addEventListener(KeyboardEvent::KEY_DOWN, [&](Event& e) {
        // A stage listener would also hear a key sent to the field, since it bubbles. The target
        // is what tells the two apart.
        targets.push_back(e.target() == f.stage.get() ? u"stage" : u"other");
    });
    f.controls->sendKey(TouchControls::SHORTCUTS[0]);
    EXPECT_EQ(targets, (std::vector<std::u16string>{u"stage"}));
    // Sending the key also takes the focus from the field, and the letter B isn't typed into it.
    EXPECT_EQ(f.stage->focus(), nullptr);
    EXPECT_EQ(field->text(), u"");
}

TEST(TouchControls, AFailedKeyDownSendsNoKeyUpAndIsLogged) {
    ControlsFixture f;
    std::vector<std::u16string> seen;
    f.stage->addEventListener(KeyboardEvent::KEY_DOWN, [](Event&) { throw flash::TypeError(u"painel quebrado"); });
    f.stage->addEventListener(KeyboardEvent::KEY_UP, [&](Event& e) { seen.push_back(e.type()); });
    f.tap(*f.controls->toggleButton());
    // The error from the game's listener is caught inside the controls: it becomes one log line
    // with its message, and the panel closes as after a normal tap.
    f.tap(*f.controls->shortcutButton(1));
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(f.lines, (std::vector<std::u16string>{u"atalho: painel quebrado"}));
    EXPECT_FALSE(f.controls->barOpen());
}

TEST(TouchControls, ZoomTapsAreStoppedAndStepTheResolution) {
    ControlsFixture f;
    GameListener game(*f.stage);
    f.tap(*f.controls->zoomInButton());
    f.tap(*f.controls->zoomOutButton());
    EXPECT_EQ(f.zooms, (std::vector<int32_t>{1, -1}));
    // Down, up and click are all held back, unlike those of a shortcut tap, so zooming can't click
    // something in the game underneath.
    EXPECT_TRUE(game.seen.empty());

    // An unset callback is allowed.
    f.controls->onZoom = nullptr;  // without a zoom step the tap only stops
    f.tap(*f.controls->zoomInButton());
    EXPECT_TRUE(game.seen.empty());
}

}  // namespace host
