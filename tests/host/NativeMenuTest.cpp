/*
 * Drives a menu made of native list dialogs by passing answer numbers to onMenu, as the host
 * would. The menu reads each number against its current mode: in the main mode it picks an entry,
 * in a sub-list it picks a value, after which the mode is main again. That is why most tests send
 * answers in pairs. The fake host records lists, saved values, log lines and restarts, and the
 * callbacks given to the menu write to steps, so each effect can be checked without a device.
 */
#include "host/NativeMenu.h"

#include <gtest/gtest.h>

#include "HostServicesFake.h"
#include "flash/core/CaseMapping.h"
#include "flash/core/NumberText.h"
#include "flash/core/Utf8.h"
#include "flash/desktop/NativeApplication.h"

namespace host {

using flash::Value;
using testing::HostServicesFake;
using testing::StageFixture;

namespace {

// Members are built in the order they are declared, so host and display must stay above menu,
// which is constructed from both. The callbacks capture this, so a fixture must stay where it was
// built.
struct MenuFixture : StageFixture {
    HostServicesFake host;
    DisplayControl display{stage, host.services(), uiLayer};
    std::vector<std::u16string> steps;  // Main's steps that the menu ran
    std::shared_ptr<TouchControls> controls = flash::create<TouchControls>(stage, nullptr);
    NativeMenu menu{host.services(), actions(), display};

    MenuFixture() {
        // Values the touch controls save land in the same map as those of the menu, so one lookup
        // covers both.
        controls->onSave = [this](const std::u16string& k, const Value& v) { host.saved[k] = v; };
        controls->rebuild();
        menu.setControls(controls);
    }

    NativeMenu::Actions actions() {
        NativeMenu::Actions a;
        a.showLog = [this] { steps.push_back(u"log"); };
        a.showPlatformPicker = [this] {
            steps.push_back(u"picker");
            // The picker itself switches the mode; without this the next answer would be read
            // against the main list and not reach pickPlatform.
            menu.setMode(u"platform");
        };
        a.pickPlatform = [this](int32_t i) { steps.push_back(u"pick " + flash::intToString(i)); };
        a.platformTitle = [] { return std::u16string(u"Vandrel - Brasil"); };
        a.showMenu = [this](const std::u16string& status) { steps.push_back(u"menu '" + status + u"'"); };
        a.openHome = [this] { steps.push_back(u"home"); };
        // Given in bytes; the cache list shows it as "1.5 MB".
        a.cacheSize = [] { return 1.5 * 1048576; };
        a.clearCache = [this] { steps.push_back(u"clear"); };
        return a;
    }

    // Needs at least one list to have been opened.
    const std::vector<std::u16string>& lastList() const { return host.lists.back().items; }
};

}  // namespace

TEST(NativeMenu, TheMainListShowsTheCurrentValues) {
    MenuFixture f;
    f.menu.togglePopup();
    ASSERT_EQ(f.host.lists.size(), 1u);
    EXPECT_EQ(f.host.lists[0].title, u"Vandrel");
    // The position in this list is the number onMenu expects: 0 is the resolution, 4 the cache, 9
    // logging out and 10 leaving the app.
    EXPECT_EQ(f.lastList(), (std::vector<std::u16string>{
                                u"Resolução (853x480 (mais leve))", u"Qualidade gráfica (Alta)", u"FPS (25)",
                                u"Mostrar log", u"Cache do jogo", u"Controles na tela", u"Tela cheia: ligada",
                                u"Plataforma (Vandrel - Brasil)", u"Trocar servidor", u"Sair da conta",
                                u"Sair do app"}));
    EXPECT_EQ(f.menu.mode(), u"main");

    f.host.available = false;  // without the extension the menu never opens
    f.menu.togglePopup();
    EXPECT_EQ(f.host.lists.size(), 1u);
}

TEST(NativeMenu, SubListsMarkTheCurrentValue) {
    MenuFixture f;
    f.display.fps = 40;
    // A height of 0 stands for the native resolution, so the first entry gets the mark.
    f.display.resHeight = 0;
    f.display.qualityIdx = 1;
    f.menu.onMenu(2);
    EXPECT_EQ(f.host.lists.back().title, u"Quadros por segundo (menos = mais rápido)");
    EXPECT_EQ(f.lastList(),
              (std::vector<std::u16string>{u"25 FPS (padrão do jogo)", u"30 FPS", u"40 FPS  ✓", u"60 FPS"}));
    // Closes the sub-list first. Without it the 0 below would choose 25 FPS instead of opening the
    // resolution list.
    f.menu.onMenu(-1);
    f.menu.onMenu(0);
    EXPECT_EQ(f.host.lists.back().title, u"Resolução do jogo");
    EXPECT_EQ(f.lastList(), (std::vector<std::u16string>{u"Nativa 1920x1080  ✓",
                                                         u"Modo PC 1250x650 (como no navegador)", u"960x540 (leve)",
                                                         u"853x480 (mais leve)"}));
    f.menu.onMenu(-1);
    f.menu.onMenu(1);
    EXPECT_EQ(f.lastList(), (std::vector<std::u16string>{u"Baixa", u"Média  ✓", u"Alta"}));
    f.menu.onMenu(-1);
    f.menu.onMenu(4);
    EXPECT_EQ(f.host.lists.back().title, u"Cache do jogo: 1.5 MB no celular");
    f.menu.onMenu(-1);
    // The on and off texts come from the controls' state at the moment the list opens.
    f.controls->setPinch(false);
    f.menu.onMenu(5);
    EXPECT_EQ(f.lastList(), (std::vector<std::u16string>{u"Barra de atalhos (★): LIGADO (toque para desligar)",
                                                         u"Lupas de zoom 🔍 (à direita): desligado (toque para ligar)"}));
}

TEST(NativeMenu, EveryAnswerInASubListReturnsTheMenuToItsMainMode) {
    struct Case {
        int32_t entry;
        std::u16string mode;
        int32_t answer;  // outside the list, or one that changes nothing
    };
    // The resolution and FPS lists end at 3 and the controls list at 1, so 4, 9 and 2 lie past the
    // end. Answer 0 in the cache list is valid but clears nothing.
    const std::vector<Case> cases{{0, u"res", 4}, {1, u"quality", -1}, {2, u"fps", 9},
                                  {4, u"cache", 0}, {5, u"controls", 2}, {0, u"res", -7}};
    for (const auto& c : cases) {
        MenuFixture f;
        f.menu.onMenu(c.entry);
        EXPECT_EQ(f.menu.mode(), c.mode);
        f.menu.onMenu(c.answer);
        EXPECT_EQ(f.menu.mode(), u"main") << flash::toUtf8(c.mode) << c.answer;
        EXPECT_TRUE(f.host.saved.empty()) << flash::toUtf8(c.mode) << c.answer;
        EXPECT_TRUE(f.steps.empty());
        EXPECT_TRUE(f.host.surfaces.empty());
        // The next answer is read against the main list again.
        f.menu.onMenu(3);
        EXPECT_EQ(f.steps, (std::vector<std::u16string>{u"log"}));
    }
    MenuFixture f;
    // The last main entry is 10, so 11 is one too far. Neither answer may open a list or run a
    // step.
    f.menu.onMenu(11);  // outside the main list
    f.menu.onMenu(-1);
    EXPECT_TRUE(f.host.lists.empty());
    EXPECT_TRUE(f.steps.empty());
}

TEST(NativeMenu, ValidAnswersTakeSaveAndApplyTheChoice) {
    MenuFixture f;
    f.menu.onMenu(0);
    f.menu.onMenu(1);
    // The PC mode is kept as the marker 100000 and not as its height of 650; the surface gets the
    // real width.
    EXPECT_EQ(f.display.resHeight, 100000);
    EXPECT_EQ(f.host.saved.at(u"resHeight"), Value(100000));
    EXPECT_EQ(f.host.surfaces.back().width, 1250);

    // "Alta" equals the default and still counts as chosen: it is held from then on.
    f.menu.onMenu(1);
    f.menu.onMenu(2);
    EXPECT_TRUE(f.display.qualityTouched);
    EXPECT_EQ(f.host.saved.at(u"quality2"), Value(2));
    // Stands for something else lowering the quality later: enforcePerformance must bring back the
    // choice, because it was made by hand.
    f.stage->setQuality(u"low");
    f.display.enforcePerformance();
    EXPECT_EQ(flash::toLowerCase(f.stage->quality()), u"high");

    f.menu.onMenu(2);
    f.menu.onMenu(3);
    // The answer is a position and the saved value is the rate itself: entry 3 of 25, 30, 40, 60
    // gives 60. For the quality above, the position is what gets saved.
    EXPECT_EQ(f.display.fps, 60);
    EXPECT_EQ(f.host.saved.at(u"fps"), Value(60));
    EXPECT_EQ(f.stage->frameRate(), 60);
    EXPECT_EQ(f.host.lines.back(), u"desempenho: 60 FPS, qualidade Alta");

    f.menu.onMenu(4);
    f.menu.onMenu(1);
    EXPECT_EQ(f.steps.back(), u"clear");
    EXPECT_EQ(f.host.lines.back(), u"cache do jogo apagado");

    f.menu.onMenu(5);
    f.menu.onMenu(0);
    // The shortcuts start switched on, so one touch turns them off.
    EXPECT_FALSE(f.controls->showShortcuts());
    EXPECT_EQ(f.host.saved.at(u"ctlShortcuts"), Value(false));

    // Full screen has no sub-list: the main entry toggles it at once, and one answer is enough.
    f.menu.onMenu(6);
    EXPECT_FALSE(f.display.fullScreen);
    EXPECT_EQ(f.host.saved.at(u"fullScreen"), Value(false));
    EXPECT_EQ(f.stage->displayState(), u"normal");
}

TEST(NativeMenu, ThePlatformEntriesOpenThePickerWhoseAnswerGoesToIt) {
    // Both entries lead to the same picker, and the number picked there is handed on unchanged.
    for (int32_t entry : {7, 8}) {
        MenuFixture f;
        f.menu.onMenu(entry);
        EXPECT_EQ(f.menu.mode(), u"platform");
        f.menu.onMenu(4);
        EXPECT_EQ(f.menu.mode(), u"main");
        EXPECT_EQ(f.steps, (std::vector<std::u16string>{u"picker", u"pick 4"}));
    }
}

TEST(NativeMenu, RestartsAndTheirFallbackWhenTheRestartFails) {
    struct Case {
        bool playing;
        bool restartFails;
        int32_t entry;  // 9 logout, -1 a restart with the flag on (a platform picked while playing)
        std::vector<std::u16string> steps;
        // No value means that the key must not be saved at all, which is different from saving
        // false.
        std::optional<bool> autoLogin;
    };
    // Only a running game needs a restart. Without one, logging out goes straight to the menu and
    // the picker. When a restart fails, the menu is shown instead, followed by the home step if
    // the flag was on.
    const std::vector<Case> cases{
        {true, false, 9, {}, false},
        {true, true, 9, {u"menu ''"}, false},
        {false, false, 9, {u"menu ''", u"picker"}, std::nullopt},
        {true, false, -1, {}, true},
        {true, true, -1, {u"menu ''", u"home"}, true},
    };
    for (const auto& c : cases) {
        MenuFixture f;
        f.host.playing = c.playing;
        f.host.restartFails = c.restartFails;
        if (c.entry == 9) {
            f.menu.onMenu(9);
        } else {
            f.menu.restartApp(true);
        }
        EXPECT_EQ(f.steps, c.steps) << c.playing << c.restartFails << c.entry;
        // Logging out clears the session in each case, whether or not a restart follows or
        // succeeds.
        EXPECT_EQ(f.host.sessionsCleared, c.entry == 9 ? 1 : 0);
        if (c.entry == 9) {
            EXPECT_EQ(f.host.lines.front(), u"cookies apagados");
        }
        const bool restarted = c.playing;
        // The fake counts attempts, so a restart that fails counts as well.
        EXPECT_EQ(f.host.restarts, restarted ? 1 : 0);
        if (c.autoLogin) {
            // The flag is stored even when the restart fails.
            EXPECT_EQ(f.host.saved.at(u"autoLogin"), Value(*c.autoLogin));
            EXPECT_TRUE(f.host.logged(u"reiniciando o app para fechar o jogo atual…"));
        } else {
            EXPECT_EQ(f.host.saved.count(u"autoLogin"), 0u);
        }
        EXPECT_EQ(f.host.logged(u"reiniciar: sem reinício"), c.restartFails);
    }
}

TEST(NativeMenu, ExitSwitchesKeepAliveOffAndEndsTheApp) {
    MenuFixture f;
    auto app = flash::desktop::NativeApplication::nativeApplication();
    // The application object is shared by the whole process. The reset here removes an exit code
    // left by an earlier test, and the one at the end keeps this exit from reaching later tests.
    app->reset();
    f.menu.onMenu(10);
    EXPECT_EQ(f.host.keepAlive, (std::vector<bool>{false}));
    EXPECT_TRUE(app->exitCode().has_value());
    app->reset();
}

}  // namespace host
