/*
 * Drives DesktopWindow with pointer, key and dialog calls and checks what reaches the stage, what
 * the dialogs answer and what a screenshot holds. WindowFixture binds a player's stage to a
 * headless 1280 x 720 window; connecting the window to LoginEnvironment fills in that
 * environment's dialog and surface callbacks. Pointer positions are screen pixels, which the
 * window scales to the surface, and an open dialog takes them before the stage can. The
 * environment is shared between tests, so it is reset after use. The last test wants a real
 * display and tries to start its own Xvfb when none is named.
 */
#include "standin/desktop/DesktopWindow.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

#include "flash/desktop/NativeApplication.h"
#include "flash/display/Sprite.h"
#include "flash/events/KeyboardEvent.h"
#include "flash/events/MouseEvent.h"
#include "flash/system/Capabilities.h"
#include "standin/login/LoginEnvironment.h"
#include "support/TestPaths.h"

namespace standin {

using flash::display::Sprite;
using flash::display::Stage;
using flash::events::Event;

namespace {

// The member order matters: the stage is fetched once the player exists, and the window is
// destroyed before both.
struct WindowFixture {
    flash::Player player;
    std::shared_ptr<Stage> stage = Stage::current();
    DesktopWindow window{1280, 720, DesktopWindow::Mode::Headless};

    // With "noScale" the stage's width and height follow the surface size, which the size tests
    // read. The black colour is what the screenshot test expects beside its box.
    WindowFixture() {
        stage->setScaleMode(u"noScale");
        stage->setColor(0x000000);
        window.bind(player, stage);
    }
    // Runs before the members are destroyed, so the window goes after the environment it may be
    // connected to was reset; the test of a window that went covers that order too.
    ~WindowFixture() { LoginEnvironment::reset(); }

    // Draws at the sprite's own origin and then moves the sprite. A later box lies above the
    // earlier ones.
    std::shared_ptr<Sprite> box(double x, double y, double w, double h, uint32_t color) {
        auto s = flash::create<Sprite>();
        s->graphics()->beginFill(color);
        s->graphics()->drawRect(0, 0, w, h);
        s->setX(x);
        s->setY(y);
        stage->addChild(s);
        return s;
    }

    // The centre of a dialog item in screen pixels.
    std::pair<double, double> itemCentre(size_t i) {
        const auto& r = window.overlay().itemBoxes(stage->surfaceWidth(), stage->surfaceHeight()).at(i);
        // Scales from surface to screen: a centre at 320 on a surface 640 wide becomes 320 * 1280
        // / 640 = 640. The 1280 and 720 must match the window's size above.
        return {(r.x + r.width / 2) * 1280 / stage->surfaceWidth(), (r.y + r.height / 2) * 720 / stage->surfaceHeight()};
    }
};

// getPixel leaves out the alpha, so colours compare as plain 0xRRGGBB.
uint32_t pixel(const flash::display::BitmapData& image, int x, int y) { return image.getPixel(x, y); }

}  // namespace

TEST(DesktopWindow, TheScreenIsTheWindowAndSurfaceRequestsSizeTheStage) {
    WindowFixture f;
    EXPECT_TRUE(f.window.headless());
    EXPECT_EQ(flash::system::Capabilities::screenResolutionX(), 1280);
    EXPECT_EQ(f.stage->stageWidth(), 1280);
    EXPECT_EQ(f.window.resizeSurface(853, 480), (std::pair<int, int>{853, 480}));
    EXPECT_EQ(f.stage->stageWidth(), 853);
    // A request of 0 x 0 brings back the full size of the window.
    EXPECT_EQ(f.window.resizeSurface(0, 0), (std::pair<int, int>{1280, 720}));
    EXPECT_EQ(f.stage->stageHeight(), 720);
}

TEST(DesktopWindow, TouchesReachTheStageThroughTheStretchedSurface) {
    WindowFixture f;
    f.window.resizeSurface(640, 360);  // half the screen: every screen pixel is half a stage pixel
    auto target = f.box(100, 100, 50, 50, 0xFF0000);
    std::vector<std::u16string> seen;
    for (const auto* type : {&flash::events::MouseEvent::MOUSE_DOWN, &flash::events::MouseEvent::CLICK})
        target->addEventListener(*type, [&](Event& e) { seen.push_back(e.type()); });
    // Screen (250, 250) is stage (125, 125), inside the box that runs from 100 to 150. A click
    // needs both the press and the release on it.
    f.window.pointerDown(250, 250);
    f.window.pointerUp(250, 250);
    EXPECT_EQ(seen, (std::vector<std::u16string>{u"mouseDown", u"click"}));
    seen.clear();
    f.window.pointerDown(150, 150);  // stage (75, 75): beside the box
    f.window.pointerUp(150, 150);
    EXPECT_TRUE(seen.empty());
}

TEST(DesktopWindow, AListDialogAnswersTheTappedItemAndTakesEveryTapWhileOpen) {
    WindowFixture f;
    auto& env = LoginEnvironment::instance();
    f.window.connect(env);
    // Covers the whole stage, so any tap that a dialog lets through is counted.
    auto under = f.box(0, 0, 1280, 720, 0x336699);
    int stageTaps = 0;
    under->addEventListener(flash::events::MouseEvent::MOUSE_DOWN, [&](Event&) { ++stageTaps; });

    std::vector<int> answers;
    env.listOverlay({u"Escolha", {u"um", u"dois", u"três"}, {}}, [&](int i) { answers.push_back(i); });
    ASSERT_TRUE(f.window.overlay().open());
    // Asked for once the dialog is open, since the boxes belong to the dialog on show. Index 2 is
    // the third item.
    const auto [x, y] = f.itemCentre(2);
    f.window.pointerDown(x, y);
    EXPECT_EQ(answers, (std::vector<int>{2}));
    EXPECT_FALSE(f.window.overlay().open());
    EXPECT_EQ(stageTaps, 0);

    // A tap beside the panel dismisses it without an answer; Escape does the same.
    env.listOverlay({u"Escolha", {u"um"}, {}}, [&](int i) { answers.push_back(i); });
    f.window.pointerDown(5, 5);
    EXPECT_FALSE(f.window.overlay().open());
    env.listOverlay({u"Escolha", {u"um"}, {}}, [&](int i) { answers.push_back(i); });
    f.window.key(27, 27, true);
    EXPECT_FALSE(f.window.overlay().open());
    // Still the one answer from the first dialog: neither dismissal called its callback.
    EXPECT_EQ(answers.size(), 1u);
    EXPECT_EQ(stageTaps, 0);

    // A text dialog closes at any tap.
    env.textOverlay({u"Log do app", {}, u"linha 1\nlinha 2"});
    f.window.pointerDown(640, 360);
    EXPECT_FALSE(f.window.overlay().open());
    // The same point tapped again: the first tap only closed the dialog, this one reaches the
    // sprite and makes the count 1.
    f.window.pointerDown(640, 360);
    EXPECT_EQ(stageTaps, 1);
}

TEST(DesktopWindow, EscapeIsTheBackKeyAndOtherKeysReachTheStage) {
    WindowFixture f;
    auto app = flash::desktop::NativeApplication::nativeApplication();
    // The application object is shared by the whole process, so state left by an earlier test is
    // cleared first.
    app->reset();
    std::vector<uint32_t> backKeys;
    const auto handle = app->addEventListener(flash::events::KeyboardEvent::KEY_DOWN, [&](Event& e) {
        backKeys.push_back(static_cast<flash::events::KeyboardEvent&>(e).keyCode());
        // Prevents the default action of the back key; the check of exitCode below confirms that
        // the application was not ended.
        e.preventDefault();
    });
    std::vector<uint32_t> stageKeys;
    f.stage->addEventListener(flash::events::KeyboardEvent::KEY_DOWN, [&](Event& e) {
        stageKeys.push_back(static_cast<flash::events::KeyboardEvent&>(e).keyCode());
    });
    f.window.key(27, 27, true);
    f.window.key(27, 27, false);
    f.window.key(66, 98, true);
    // One entry for a press and a release, because the listener hears key-down only. The stage got
    // neither, as its own list shows.
    EXPECT_EQ(backKeys, (std::vector<uint32_t>{flash::desktop::NativeApplication::BACK_KEY_CODE}));
    EXPECT_EQ(stageKeys, (std::vector<uint32_t>{66}));
    EXPECT_FALSE(app->exitCode().has_value());
    // The listener refers to local variables of this test and the application outlives them, so it
    // must be removed here.
    app->removeEventListener(flash::events::KeyboardEvent::KEY_DOWN, handle);
}

TEST(DesktopWindow, TheScreenshotShowsTheStageOnItsSurfaceWithTheOpenDialog) {
    WindowFixture f;
    f.window.resizeSurface(853, 480);
    f.box(0, 0, 100, 100, 0xFF0000);
    auto plain = f.window.screenImage();
    // The picture has the size of the surface, not of the 1280 x 720 window.
    EXPECT_EQ(plain->width(), 853);
    EXPECT_EQ(plain->height(), 480);
    EXPECT_EQ(pixel(*plain, 50, 50), 0xFF0000u);
    EXPECT_EQ(pixel(*plain, 400, 240), 0x000000u);

    f.window.overlay().showList(u"Vandrel", {u"Resolução", u"Mostrar log", u"Sair do app"}, nullptr);
    auto withDialog = f.window.screenImage();
    // (426, 240) is the middle of the 853 x 480 surface, where the panel stands.
    EXPECT_EQ(pixel(*withDialog, 426, 240), 0xF4F4F4u) << std::hex << pixel(*withDialog, 426, 240);  // the panel
    // The shift leaves the red channel, which was 0xFF in the picture without the dialog.
    EXPECT_LT(pixel(*withDialog, 50, 50) >> 16, 0xFFu);  // dimmed
    const auto out = testsupport::outputDir("standin/desktop") / "dialog.png";
    f.window.screenshot(out.string());
    EXPECT_TRUE(std::filesystem::file_size(out) > 0);
}

// The player and the environment outlive a window: its shot still due writes nothing, and the
// environment's dialogs and surface requests no longer reach it.
TEST(DesktopWindow, AWindowThatWentLeavesNoShotDueAndNoRequestsToItself) {
    flash::Player player;
    const auto stage = Stage::current();
    auto& env = LoginEnvironment::instance();
    const auto shot = testsupport::outputDir("standin/desktop") / "window-gone.png";
    // A picture left by an earlier run would make the last check on it fail.
    std::filesystem::remove(shot);
    {
        DesktopWindow window{1280, 720, DesktopWindow::Mode::Headless};
        window.bind(player, stage);
        window.connect(env);
        // Due 10 ms from now in the player's time, but the window goes at the closing brace,
        // before the player advances.
        window.screenshotAt(10, shot.string());
    }
    EXPECT_FALSE(env.listOverlay);
    EXPECT_FALSE(env.textOverlay);
    EXPECT_FALSE(env.resizeSurface);
    // Well past the 10 ms, so a shot still scheduled would have been taken by now.
    player.advance(50);
    EXPECT_FALSE(std::filesystem::exists(shot));

    // A window connected after another keeps its requests when the older one goes.
    auto older = std::make_unique<DesktopWindow>(1280, 720, DesktopWindow::Mode::Headless);
    older->connect(env);
    DesktopWindow newer{1280, 720, DesktopWindow::Mode::Headless};
    newer.bind(player, stage);
    newer.connect(env);
    // The older window must not clear callbacks that the newer one has taken over since.
    older.reset();
    // Asserted, because calling an empty function object would throw.
    ASSERT_TRUE(env.resizeSurface);
    EXPECT_EQ(env.resizeSurface(853, 480, false), std::make_pair(853, 480));

    // An environment reset before the window goes is left alone.
    LoginEnvironment::reset();
    {
        DesktopWindow window{1280, 720, DesktopWindow::Mode::Headless};
        window.connect(LoginEnvironment::instance());
        // Reset while the window still exists; its destructor then meets an environment that no
        // longer holds its callbacks and must not bring anything back.
        LoginEnvironment::reset();
    }
    EXPECT_FALSE(LoginEnvironment::instance().resizeSurface);
    LoginEnvironment::reset();
}

// An Xvfb of our own while the environment names no display; stopped when the guard goes.
struct OwnDisplay {
    // Stays 0 when no server was started, which tells the destructor that there is nothing to
    // stop.
    pid_t pid = 0;
    OwnDisplay() {
        // Leaves an existing display in use. Without an executable Xvfb there is no display
        // either, and the test skips itself.
        if (DesktopWindow::displayPresent() || access("/usr/bin/Xvfb", X_OK) != 0) return;
        // Gives numbers from 90 to 589, so test processes running side by side rarely share one:
        // process 1234 gets 90 + 234, display ":324".
        const std::string display = ":" + std::to_string(90 + getpid() % 500);
        pid = fork();
        if (pid == 0) {
            execl("/usr/bin/Xvfb", "Xvfb", display.c_str(), "-screen", "0", "1280x720x24", "-nolisten", "tcp",
                  static_cast<char*>(nullptr));
            // Reached only if execl failed. _exit ends the child without running the exit handlers
            // or flushing the buffers it copied from the test process.
            _exit(127);
        }
        const std::string socket = "/tmp/.X11-unix/X" + display.substr(1);
        // The server is ready for clients only after it has made its socket, so wait for the file,
        // at most 100 times 50 ms, about 5 seconds.
        for (int i = 0; i < 100 && !std::filesystem::exists(socket); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        setenv("DISPLAY", display.c_str(), 1);
    }
    ~OwnDisplay() {
        // Also keeps kill from getting 0 or -1, which would signal a whole group of processes
        // instead of one server.
        if (pid <= 0) return;
        unsetenv("DISPLAY");
        kill(pid, SIGTERM);
        // Collects the ended child so that it does not stay behind as a zombie.
        waitpid(pid, nullptr, 0);
    }
};

TEST(DesktopWindow, UnderADisplayTheWindowShowsTheStageEveryFrame) {
    // Declared first so that DISPLAY is set before the window is made and the server is stopped
    // only after the window has gone.
    OwnDisplay display;
    flash::Player player;
    auto stage = Stage::current();
    DesktopWindow window(960, 540);
    if (window.headless()) GTEST_SKIP() << "this build or machine has no display";
    window.bind(player, stage);
    auto s = flash::create<Sprite>();
    s->graphics()->beginFill(0x00FF00);
    s->graphics()->drawRect(10, 10, 200, 100);
    stage->addChild(s);
    player.advance(200);  // frames render into the surface and onto the window
    ASSERT_TRUE(stage->surface());
    // (50, 50) lies inside the rectangle, which covers 10 to 210 across and 10 to 110 down.
    EXPECT_EQ(stage->surface()->getPixel(50, 50), 0x00FF00u);
    window.screenshot((testsupport::outputDir("standin/desktop") / "window.png").string());
}

}  // namespace standin
