/*
 * Drives a DisplayControl over a stage on the virtual clock and reads back what it asks of the
 * host. Tests set its public fields, call an apply method or the per-frame hook, then compare
 * recorded surface requests, log lines, dialogs and the stage's own properties. Delayed work runs
 * when the player is advanced, so the millisecond figures decide which checks, retries and notices
 * have happened by each expectation. Resizing the stage is left to the tests, because the fake
 * host merely records a request.
 */
#include "host/DisplayControl.h"

#include <gtest/gtest.h>

#include "HostServicesFake.h"
#include "flash/core/CaseMapping.h"
#include "flash/core/ClassInfo.h"
#include "flash/events/Event.h"

namespace host {

using flash::Value;
using flash::events::Event;
using testing::HostServicesFake;
using testing::StageFixture;
using testing::SurfaceRequest;

namespace {

// The base is built first, so stage and uiLayer exist when display is made. host has to stay
// declared before display: the service functions capture its address, and members are destroyed in
// reverse order. For the same reason a fixture must not be copied or moved.
struct DisplayFixture : StageFixture {
    HostServicesFake host;
    DisplayControl display{stage, host.services(), uiLayer};

    // This is the size of the stage; the screen is set to 1920x1080 by the base, which is why the
    // native label shows other numbers than the stage.
    explicit DisplayFixture(int32_t width = 1280, int32_t height = 720) : StageFixture(width, height) {}

    // The extension's answer to every request: the stage size it now expects.
    void answerSurfaces(const std::u16string& expected) {
        // The fake calls onSurface inside setSurfaceSize, so the report arrives before
        // applyResolution has returned. The expected text is captured by value because the lambda
        // outlives this call.
        host.onSurface = [this, expected](const SurfaceRequest&) { display.checkSurface(expected); };
    }
};

// A class of the game client with one static variable.
std::shared_ptr<flash::ClassInfo> clientClass(const std::u16string& name, const std::u16string& statik,
                                              std::shared_ptr<Value> cell) {
    // Getter and setter both go through the shared cell, so a test that keeps the pointer sees
    // what the display control wrote and can change the value behind its back.
    auto cls = std::make_shared<flash::ClassInfo>(name, u"Object", "client-test");
    flash::StaticInfo info;
    info.name = statik;
    info.get = [cell] { return *cell; };
    info.set = [cell](const Value& v) { *cell = v; };
    cls->addStatic(std::move(info));
    return cls;
}

}  // namespace

TEST(DisplayControl, ResolutionValuesGiveTheirSurfaceRequestLabelAndScaling) {
    struct Case {
        int32_t value;
        int32_t width, height;
        std::u16string label;
        bool scaled;
    };
    // Zero is the native size, negative values are minus the height of a scaled picture, and the
    // large positive ones are codes for fixed sizes, not heights. The scaled widths keep the 16:9
    // shape: 540 * 16 / 9 = 960, and 480 * 16 / 9 = 853.3, cut to 853.
    const std::vector<Case> cases{
        {0, 0, 0, u"Nativa 1920x1080", false},
        {100000, 1250, 650, u"Modo PC 1250x650 (como no navegador)", false},
        {-540, 960, 540, u"960x540 (leve)", true},
        {-480, 853, 480, u"853x480 (mais leve)", true},
        {100001, 1440, 750, u"1440x750", false},
    };
    for (const auto& c : cases) {
        DisplayFixture f;
        f.display.resHeight = c.value;
        f.display.applyResolution();
        ASSERT_EQ(f.host.surfaces.size(), 1u);
        // Equality covers the time too, so the 0 demands that the request goes out within
        // applyResolution itself, before the clock moves.
        EXPECT_EQ(f.host.surfaces[0], (SurfaceRequest{c.width, c.height, false, 0})) << c.value;
        EXPECT_EQ(DisplayControl::resLabel(c.value), c.label);
        EXPECT_EQ(f.display.scaledMode(), c.scaled) << c.value;
        EXPECT_EQ(f.host.lines.back(), u"resolução: " + c.label);
    }
    // The screen's longer side is its width, however the device reports it.
    flash::system::Capabilities::setScreenResolution(1080, 2340);
    EXPECT_EQ(DisplayControl::resLabel(0), u"Nativa 2340x1080");
}

TEST(DisplayControl, AFailedSurfaceRequestIsLogged) {
    DisplayFixture f;
    // The fixture's display already holds its own services, so a changed set needs a second
    // DisplayControl. Its other functions still write into f.host, where the log line is looked
    // for.
    auto services = f.host.services();
    services.setSurfaceSize = [](int32_t, int32_t, bool) { throw flash::ArgumentError(u"sem superfície"); };
    DisplayControl display{f.stage, services, f.uiLayer};
    // The error has to be caught inside this call; if it got out, the test would fail here before
    // reaching the log.
    display.applyResolution();
    EXPECT_TRUE(f.host.logged(u"falha ao mudar resolução: sem superfície"));
}

TEST(DisplayControl, ASizeThatNeverTakesIsAskedThreeTimesMoreThenTheDialogShows) {
    DisplayFixture f;  // the stage stays 1280 by 720 whatever is asked
    f.display.resHeight = 100000;
    f.answerSurfaces(u"1250x650");
    f.display.applyResolution();
    // The third retry leaves at 3600 ms and is itself checked 1200 ms later, at 4800, so 5000 ms
    // takes in the giving up as well.
    f.player.advance(5000);

    std::vector<SurfaceRequest> expected{{1250, 650, false, 0}};
    // Retries carry the nudge flag, which the first request does not, and follow at 1200, 2400 and
    // 3600 ms.
    for (int i = 1; i <= 3; ++i) expected.push_back({1250, 650, true, 1200.0 * i});
    EXPECT_EQ(f.host.surfaces, expected);
    // The first request is not counted: four went out, three of them tries.
    EXPECT_EQ(f.display.resTries(), 3);
    EXPECT_TRUE(f.host.logged(u"palco ficou 1280x720 (esperado 1250x650), tentando de novo…"));
    EXPECT_TRUE(f.host.logged(u"palco ficou 1280x720 (esperado 1250x650); desisti"));
    // Four checks failed, yet the dialog comes once, after the last.
    ASSERT_EQ(f.host.texts.size(), 1u);
    EXPECT_EQ(f.host.texts[0].title, u"Resolução");
    EXPECT_EQ(f.host.texts[0].text,
              u"Com o jogo já aberto há algum tempo, o Android às vezes não deixa trocar a resolução.\n\n"
              u"A sua escolha (Modo PC 1250x650 (como no navegador)) foi salva: feche e abra o app de novo "
              u"(≡ → Sair do app) que ela é aplicada ao entrar no jogo.");
}

TEST(DisplayControl, ASizeThatTakesAfterARetryIsConfirmedWithTheCount) {
    DisplayFixture f;
    f.display.resHeight = 100000;
    // A plain request leaves the stage at 1280x720 and a nudged one resizes it, so the first check
    // fails and the second passes. The resize comes before the report, as the check compares the
    // stage with the reported size.
    f.host.onSurface = [&f](const SurfaceRequest& r) {
        if (r.nudge) f.stage->setSurfaceSize(1250, 650);
        f.display.checkSurface(u"1250x650");
    };
    f.display.applyResolution();
    f.player.advance(5000);
    EXPECT_EQ(f.host.surfaces.size(), 2u);
    EXPECT_TRUE(f.host.logged(u"palco agora: 1250x650 (após 1 nova(s) tentativa(s))"));
    EXPECT_TRUE(f.host.texts.empty());

    // Confirmed at once: no count in the line.
    f.host.lines.clear();
    // The stage is already 1250x650, so the first check passes. The count of the run before must
    // not carry over, or the line would still speak of a retry.
    f.display.applyResolution();
    f.player.advance(2000);
    EXPECT_TRUE(f.host.logged(u"palco agora: 1250x650"));
}

TEST(DisplayControl, ACheckMadeStaleByANewRequestDoesNothing) {
    DisplayFixture f;
    f.display.resHeight = 0;
    f.display.applyResolution();
    // Reported by hand, since onSurface is not set here. This starts a check due after 1200 ms.
    f.display.checkSurface(u"1920x1080");
    f.player.advance(600);
    f.display.applyResolution();  // a new request before the first check ran
    // Cleared after the second request, whose own resolution line would otherwise spoil the
    // emptiness expected below.
    f.host.lines.clear();
    // The clock is now at 1600 ms, past the 1200 ms at which the first check was due. The second
    // request got no report and so has no check that could log.
    f.player.advance(1000);
    EXPECT_TRUE(f.host.lines.empty());
    EXPECT_EQ(f.host.surfaces.size(), 2u);
}

TEST(DisplayControl, InScaledModeASurfaceReportOnlyLogsAndSetsShowAll) {
    DisplayFixture f;
    f.display.resHeight = -480;
    f.display.applyResolution();
    f.display.checkSurface(u"853x480");
    // Surface and interface sizes differ on purpose in this mode, so the mismatch that would bring
    // a retry elsewhere is normal here.
    EXPECT_EQ(f.host.lines.back(), u"superfície 853x480, interface do jogo 1280x720 (escalada)");
    EXPECT_EQ(f.stage->scaleMode(), u"showAll");
    EXPECT_EQ(f.stage->align(), u"TL");
    // Well past the 1200 ms of a check: still one request means that none was scheduled.
    f.player.advance(5000);
    EXPECT_EQ(f.host.surfaces.size(), 1u);
}

TEST(DisplayControl, ScaleModeFollowsTheResolutionWhilePlaying) {
    DisplayFixture f;
    f.display.resHeight = 0;
    f.display.applyResolution();
    // Plays the game changing the mode by itself; the next frame has to put it back.
    f.stage->setScaleMode(u"showAll");
    f.display.onFrame();
    EXPECT_EQ(f.stage->scaleMode(), u"noScale");
    f.display.resHeight = -540;
    f.display.applyResolution();
    f.display.onFrame();
    EXPECT_EQ(f.stage->scaleMode(), u"showAll");

    // Without a running game neither applyResolution nor onFrame touches the mode, so showAll
    // stays although resolution 0 would call for noScale.
    f.host.playing = false;
    f.display.resHeight = 0;
    f.display.applyResolution();
    f.display.onFrame();
    EXPECT_EQ(f.stage->scaleMode(), u"showAll");
}

TEST(DisplayControl, OneLayoutChangeIsAnnouncedFourTimes) {
    DisplayFixture f;
    std::vector<double> resizes;
    f.display.watchLayout();  // the first layout seen
    // Lets the notices of the first layout run out, the last at 2500 ms, before the listener is
    // added.
    f.player.advance(3000);
    // Resized before the listener is there, so that an event sent by the stage itself could not be
    // counted among the notices.
    f.stage->setSurfaceSize(1000, 600);
    f.stage->addEventListener(Event::RESIZE, [&](Event&) { resizes.push_back(f.player.timeMs()); });
    const double changedAt = f.player.timeMs();
    f.display.watchLayout();
    f.display.watchLayout();  // the same layout again: nothing more
    f.player.advance(3000);
    std::vector<double> expected;
    // With the change at 3000 ms the notices fall at 3050, 3400, 4200 and 5500 ms. A second series
    // from the repeated watchLayout would show up as extra times.
    for (double delay : {50, 400, 1200, 2500}) expected.push_back(changedAt + delay);
    EXPECT_EQ(resizes, expected);

    // A change of the scale mode alone counts too; the notices are dropped once the game is gone.
    resizes.clear();
    f.stage->setScaleMode(u"showAll");
    f.display.watchLayout();
    // Takes in the notices at 50 and 400 ms and leaves two pending. Those were scheduled while the
    // game ran, so the playing state has to be asked when a notice falls due.
    f.player.advance(500);
    EXPECT_EQ(resizes.size(), 2u);
    f.host.playing = false;
    f.player.advance(3000);
    EXPECT_EQ(resizes.size(), 2u);
}

TEST(DisplayControl, AFailingResizeListenerIsLogged) {
    DisplayFixture f;
    f.stage->addEventListener(Event::RESIZE, [](Event&) { throw flash::TypeError(u"layout quebrado"); });
    f.display.watchLayout();
    f.player.advance(100);
    EXPECT_TRUE(f.host.logged(u"aviso de resize: layout quebrado"));
}

TEST(DisplayControl, OnlyAChosenQualityIsHeldAgainstTheGame) {
    struct Case {
        int32_t quality;
        bool touched;
        std::u16string afterGameSetsLow;
    };
    // Index 2 is high and 1 is medium. Untouched, the game's low stays; once touched, the chosen
    // quality comes back. The frame rate is restored in either case.
    for (const auto& c : std::vector<Case>{{2, false, u"low"}, {2, true, u"high"}, {1, true, u"medium"}}) {
        DisplayFixture f;
        f.display.qualityIdx = c.quality;
        f.display.qualityTouched = c.touched;
        f.display.fps = 40;
        // A start other than high, so that the switch made for index 2 can be seen.
        f.stage->setQuality(u"medium");
        f.display.applyPerformance();
        // Lower-cased on both checks, so the spelling in which the stage hands back its quality
        // does not matter.
        EXPECT_EQ(flash::toLowerCase(f.stage->quality()), c.quality == 2 ? u"high" : u"medium") << c.quality;
        EXPECT_EQ(f.stage->frameRate(), 40);
        f.stage->setQuality(u"LOW");  // the game's own choice
        f.stage->setFrameRate(24);
        f.display.enforcePerformance();
        EXPECT_EQ(flash::toLowerCase(f.stage->quality()), c.afterGameSetsLow) << c.quality << c.touched;
        EXPECT_EQ(f.stage->frameRate(), 40);
    }
    // A fresh fixture with no field set shows the defaults in the log line.
    DisplayFixture f;
    f.display.applyPerformance();
    EXPECT_EQ(f.host.lines.back(), u"desempenho: 25 FPS, qualidade Alta");
}

TEST(DisplayControl, TheWorldMapIsForcedTo2DAndLoggedOnce) {
    DisplayFixture f;
    // The domain pointer is still null, and the call has to return quietly.
    f.display.forceWorldMap2D();  // no game domain yet
    auto cell = std::make_shared<Value>(true);
    f.host.domain = std::make_shared<flash::system::ApplicationDomain>();
    f.host.domain->define(clientClass(u"kavor.datas.VersionSwitch", u"OUTCITY_3D", cell));
    f.display.onFrame();
    EXPECT_EQ(*cell, Value(false));
    *cell = Value(1);  // any true value
    // The class may set its switch again at any time, so the value is forced on later frames too,
    // while the log line is not repeated.
    f.display.onFrame();
    EXPECT_EQ(*cell, Value(false));
    int lines = 0;
    for (const auto& l : f.host.lines) lines += l == u"mapa do mundo: terreno em modo 2D";
    EXPECT_EQ(lines, 1);
}

TEST(DisplayControl, TheGameStartupIsTracedWhenItChanges) {
    DisplayFixture f;
    // The trace joins step with the total and done counts of the nested proObj. Changing step
    // later through the same object is visible behind instance, because the value refers to the
    // loader and does not copy it.
    auto loader = flash::newObject({{u"step", Value(3)}});
    loader->setDynamic(u"proObj", Value(flash::newObject({{u"total", Value(12)}, {u"done", Value(5)}})));
    auto instance = std::make_shared<Value>(loader);
    f.host.domain = std::make_shared<flash::system::ApplicationDomain>();
    f.host.domain->define(clientClass(u"kavor.lunch.StartupResourcesLoader", u"instance", instance));
    f.display.enforcePerformance();
    // Same state as the call before, so no second line.
    f.display.enforcePerformance();
    loader->setDynamic(u"step", Value(4));
    f.display.enforcePerformance();
    std::vector<std::u16string> traced;
    for (const auto& l : f.host.lines)
        if (l.starts_with(u"inicialização do jogo: ")) traced.push_back(l);
    EXPECT_EQ(traced, (std::vector<std::u16string>{u"inicialização do jogo: etapa 3 total=12 done=5",
                                                   u"inicialização do jogo: etapa 4 total=12 done=5"}));
    *instance = Value(flash::null);  // no loader: no trace, no failure
    f.display.enforcePerformance();
}

TEST(DisplayControl, ZoomStepsWalkTheResolutionsAndStopAtTheEnds) {
    struct Case {
        int32_t from;
        int32_t direction;
        int32_t to;
        std::u16string hint;
    };
    // Direction 1 walks from the native size towards the smallest picture, -1 walks back. An
    // unknown 720 counts as the first entry, so one step on gives 100000.
    const std::vector<Case> cases{
        {0, 1, 100000, u"Resolução Modo PC 1250x650 (como no navegador)"},
        {-540, 1, -480, u"Resolução 853x480 (mais leve)"},
        {-480, 1, -480, u"Zoom máximo"},
        {-480, -1, -540, u"Resolução 960x540 (leve)"},
        {0, -1, 0, u"Zoom mínimo"},
        {720, 1, 100000, u"Resolução Modo PC 1250x650 (como no navegador)"},  // unknown: from the start
    };
    for (const auto& c : cases) {
        DisplayFixture f;
        f.display.resHeight = c.from;
        f.display.zoomStep(c.direction);
        EXPECT_EQ(f.display.resHeight, c.to) << c.from;
        // At an end the value does not change, and then nothing is requested or saved; the hint is
        // shown regardless.
        EXPECT_EQ(f.host.surfaces.size(), c.from == c.to ? 0u : 1u) << c.from;
        EXPECT_EQ(f.host.saved.count(u"resHeight"), c.from == c.to ? 0u : 1u);
        ASSERT_TRUE(f.display.hintLine().field());
        EXPECT_EQ(f.display.hintLine().field()->text(), u" " + c.hint + u" ");
    }
}

TEST(DisplayControl, TheHintLineShowsNearTheBottomForTwoSeconds) {
    DisplayFixture f;
    // Advancing the clock sends frames, and onFrame has to run on them as it does in the app for
    // the hint to go away.
    f.stage->addEventListener(Event::ENTER_FRAME, [&](Event&) { f.display.onFrame(); });
    f.display.flashHint(u"Zoom máximo");
    const auto& field = f.display.hintLine().field();
    ASSERT_TRUE(field);
    EXPECT_EQ(field->parent(), f.uiLayer.get());
    EXPECT_DOUBLE_EQ(field->y(), 720 - 110);
    EXPECT_NEAR(field->x() + field->width() / 2, 640, 0.5);
    f.player.advance(1500);
    // Shown again at 1500 ms, the hint now lasts until 3500: still there at 3400, gone at 3600.
    // Without the restart it would have vanished at 2000.
    f.display.flashHint(u"Zoom máximo");  // a later hint restarts the time
    f.player.advance(1900);
    EXPECT_TRUE(field->visible());
    f.player.advance(200);
    EXPECT_FALSE(field->visible());
}

TEST(DisplayControl, FullScreenSwitchesTheDisplayStateAndReappliesTheResolutionWhilePlaying) {
    for (bool playing : {true, false}) {
        DisplayFixture f;
        f.host.playing = playing;
        f.display.fullScreen = false;
        f.display.applyFullScreen();
        EXPECT_EQ(f.stage->displayState(), u"normal");
        EXPECT_EQ(f.host.lines.back(), u"tela cheia: desligada");
        // The resolution is applied again 700 ms after the switch: nothing at 699, one request at
        // 700, and none if no game is playing.
        f.player.advance(699);
        EXPECT_TRUE(f.host.surfaces.empty());
        f.player.advance(1);
        EXPECT_EQ(f.host.surfaces.size(), playing ? 1u : 0u);
        f.display.fullScreen = true;
        f.display.applyFullScreen();
        EXPECT_EQ(f.stage->displayState(), u"fullScreenInteractive");
    }
}

}  // namespace host
