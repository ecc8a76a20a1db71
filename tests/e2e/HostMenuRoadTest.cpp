// The host's menu, display control and touch controls end to end, on the desktop screen: the
// start screen, the picker and the menu as the player sees them, a platform change while a game
// runs, the fallback of a restart that fails, and a zoom step through to the stage's surface.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "flash/core/Player.h"
#include "flash/core/Utf8.h"
#include "flash/desktop/NativeApplication.h"
#include "flash/display/Stage.h"
#include "flash/filesystem/File.h"
#include "flash/net/HttpEngine.h"
#include "flash/net/SharedObject.h"
#include "gameserver/GameServer.h"
#include "host/Main.h"
#include "standin/app/AppShell.h"
#include "standin/client/ClientRecord.h"
#include "standin/desktop/DesktopWindow.h"
#include "standin/login/LoginEnvironment.h"
#include "standin/login/LoginExtension.h"
#include "support/TestPaths.h"

namespace {

// The tests run on the app as the build installed it, so the install step has to come before them.
const std::filesystem::path kBuild = std::filesystem::path(VANDREL_BINARY_DIR) / "apps" / "vandrel";

// Puts a headless desktop window in front of the app. Tests press keys and tap through that
// window, then read the results from the dialogs shown, the host's log, the stored settings and
// the client record.
class HostMenuRoad : public ::testing::Test {
protected:
    HostMenuRoad() {
        flash::filesystem::File::setApplicationRoot(kBuild / "install");
        flash::filesystem::File::setStorageRoot(storage.path());
        // Stores held in memory by an earlier test would hide the empty storage folder set just
        // above, so they are dropped after the root changes.
        flash::net::SharedObject::forgetAll();
        flash::desktop::NativeApplication::nativeApplication()->reset();
        standin::ClientRecord::reset();
        standin::LoginEnvironment::reset();
        standin::LoginExtension::registerDesktop();
        std::random_device rd;
        // The same random user and password go to the login environment and to the server's
        // configuration below, so the automatic sign-in matches.
        const standin::TestAccount account{"u" + std::to_string(rd()), "p" + std::to_string(rd())};
        auto& env = standin::LoginEnvironment::instance();
        env.account = account;
        // Captures the fixture, so the callback must not be used after it is gone; the destructor
        // resets the environment that holds it.
        env.restartHost = [this] { shell.restartSoon(); };
        shell.beforeStart = [] { flash::net::SharedObject::forgetAll(); };
        // The window is tied to the player and the current stage first, then to the login
        // environment, whose dialogs it shows in its overlay.
        window.bind(player, flash::display::Stage::current());
        window.connect(env);

        gameserver::ServerConfig config;
        config.account = gameserver::Account{account.user, account.password};
        // The host passes "https:": the preloader's road goes over TLS.
        config.tls = true;
        server = std::make_unique<gameserver::GameServer>(config);
        server->start();
        // Both the authority file and the login addresses are read from a started server, and both
        // must be in place before a test calls shell.start().
        flash::net::HttpEngine::setExtraCertificateAuthority(server->certificateAuthorityFile());
        for (size_t i = 0; i < config.platforms.size(); ++i)
            host::Main::PLATFORMS[i].address = flash::fromUtf8(server->loginPageAddress(config.platforms[i].id));
    }
    ~HostMenuRoad() override {
        // This body runs before the members are destroyed, so the server stops while the shell and
        // the player still exist.
        server->stop();
        flash::net::HttpEngine::setExtraCertificateAuthority("");
        standin::LoginEnvironment::reset();
        standin::LoginExtension::unregisterDesktop();
        flash::desktop::NativeApplication::nativeApplication()->reset();
    }

    std::shared_ptr<host::Main> main() const { return std::dynamic_pointer_cast<host::Main>(shell.host()); }
    // Skips the 9 characters of time stamp and compares the rest exactly, so a line with any extra
    // text does not match. It needs a running host, because main() is not checked here.
    bool logged(const std::u16string& line) const {
        for (const auto& l : main()->lines().lines())
            if (l.size() >= 9 && l.substr(9) == line) return true;
        return false;
    }
    std::string dump() const {
        std::string out;
        if (main())
            for (const auto& l : main()->lines().lines()) out += flash::toUtf8(l) + "\n";
        return out;
    }
    // The preloader has booted the game client to its ready core.
    bool gameRunning() const { return main() && main()->playing() && standin::ClientRecord::last().coreReady(); }
    void screenshot(const std::string& name) {
        window.screenshot((testsupport::outputDir("e2e/host-menu") / name).string());
    }
    // A tap on a display object of the stage, at its centre, through the screen.
    void tapOn(const flash::display::DisplayObject& object) {
        // Takes the object's centre through two changes of scale: stage to surface by the stage's
        // own matrix, then surface to window by the ratio of their sizes. Both are needed because
        // the surface can be smaller than the window.
        auto stage = flash::display::Stage::current();
        const auto box = object.boundsIn(stage.get(), false);
        double x, y;
        stage->stageToSurface().apply(box.x + box.width / 2, box.y + box.height / 2, x, y);
        // With a surface 853 wide in the 1280 wide window, a surface x of 426.5 becomes 640, the
        // middle of the screen.
        x *= double(window.screenWidth()) / stage->surfaceWidth();
        y *= double(window.screenHeight()) / stage->surfaceHeight();
        window.pointerDown(x, y);
        window.pointerUp(x, y);
    }
    // A tap on an item of the open dialog.
    void tapItem(size_t index) {
        auto stage = flash::display::Stage::current();
        const auto& box = window.overlay().itemBoxes(stage->surfaceWidth(), stage->surfaceHeight()).at(index);
        // Item boxes are laid out in surface pixels, so only the step from surface to window is
        // left.
        const double x = (box.x + box.width / 2) * window.screenWidth() / stage->surfaceWidth();
        const double y = (box.y + box.height / 2) * window.screenHeight() / stage->surfaceHeight();
        window.pointerDown(x, y);
        window.pointerUp(x, y);
    }
    // The most recent dialog, even if it has since been closed. At least one must have been shown,
    // because back() on an empty list is undefined.
    const standin::LoginEnvironment::Dialog& lastDialog() const { return standin::LoginEnvironment::instance().shown.back(); }

    // Members are destroyed in reverse order: the shell and the window go before the player they
    // refer to, and the storage folder outlives them all.
    testsupport::TempDir storage;
    flash::Player player;
    standin::AppShell shell{player};
    standin::DesktopWindow window{1280, 720, standin::DesktopWindow::Mode::Headless};
    std::unique_ptr<gameserver::GameServer> server;
};

}  // namespace

TEST_F(HostMenuRoad, TheStartScreenThePickerAndTheMenuAsThePlayerSeesThem) {
    // No list answers are queued here, so the picker stays open and the test can work the dialogs
    // by key and tap.
    ASSERT_TRUE(shell.start());
    ASSERT_TRUE(player.runUntil([&] { return window.overlay().open(); }, 5000));
    EXPECT_EQ(lastDialog().title, u"Escolha a plataforma");
    screenshot("platform-picker.png");

    window.key(27, 27, true);  // Back closes the dialog
    ASSERT_FALSE(window.overlay().open());
    player.advance(100);
    screenshot("start-screen.png");

    window.key(27, 27, true);  // Back again opens the menu
    ASSERT_TRUE(window.overlay().open());
    EXPECT_EQ(lastDialog().title, u"Vandrel");
    ASSERT_EQ(lastDialog().items.size(), 11u);
    screenshot("menu.png");
    // Two presses of Back have closed a dialog and opened the menu, and neither may have asked the
    // app to exit.
    EXPECT_FALSE(flash::desktop::NativeApplication::nativeApplication()->exitCode().has_value());

    tapItem(2);  // FPS
    // Both conditions matter: an open overlay alone could still be the main menu, and the mode
    // alone does not show that the new list is up.
    ASSERT_TRUE(player.runUntil([&] { return main()->menuMode() == u"fps" && window.overlay().open(); }, 2000));
    EXPECT_EQ(lastDialog().items[0], u"25 FPS (padrão do jogo)  ✓");
    screenshot("menu-fps.png");
    tapItem(2);  // 40 FPS
    ASSERT_TRUE(player.runUntil([&] { return main()->menuMode() == u"main" && logged(u"desempenho: 40 FPS, qualidade Alta"); }, 2000))
        << dump();
    EXPECT_EQ(flash::display::Stage::current()->frameRate(), 40);
    // The choice must reach the running stage and also the stored settings, from which a later
    // start reads it.
    EXPECT_EQ(flash::net::SharedObject::getLocal(u"vandrel_settings")->data()->getProperty(u"fps"), flash::Value(40));

    // The menu button opens the same list; "Mostrar log" shows the cache summary above the log.
    tapOn(*main()->menuButton());
    ASSERT_TRUE(player.runUntil([&] { return window.overlay().open(); }, 2000));
    EXPECT_EQ(lastDialog().items[2], u"FPS (40)");
    tapItem(3);
    ASSERT_TRUE(player.runUntil([&] { return lastDialog().title == u"Log do app"; }, 2000));
    const std::u16string& text = lastDialog().text;
    // Only the beginning is compared, because the total after it depends on what the device's
    // store holds.
    EXPECT_TRUE(text.starts_with(u"Cache: 0 arquivos lidos do celular (0 MB), 0 baixados da internet | total no celular "))
        << flash::toUtf8(text);
    // The first blank line separates the summary from the log. Skipping its two newline characters
    // leaves exactly the text that joined() returns.
    const size_t gap = text.find(u"\n\n");
    ASSERT_NE(gap, std::u16string::npos);
    EXPECT_EQ(text.substr(gap + 2), main()->lines().joined());
    EXPECT_EQ(main()->menuMode(), u"main");
    screenshot("log-view.png");
}

TEST_F(HostMenuRoad, APlatformChangeWhilePlayingRestartsIntoItsLoginPageOnce) {
    auto& env = standin::LoginEnvironment::instance();
    env.listAnswers = {0};
    ASSERT_TRUE(shell.start());
    ASSERT_TRUE(player.runUntil([&] { return gameRunning(); }, 30000)) << dump();
    player.advance(100);
    EXPECT_TRUE(main()->controls()->visible());
    EXPECT_FALSE(main()->menuScreen()->visible());

    // Back, "Plataforma", then the fourth platform.
    env.listAnswers = {7, 3};
    // Clears the record of the first client. Otherwise gameRunning() could be satisfied by the old
    // core before the new one has booted.
    standin::ClientRecord::reset();
    window.key(27, 27, true);
    // The start count shows that the change went through a whole new start of the app and not a
    // reload inside the same host.
    ASSERT_TRUE(player.runUntil([&] { return shell.starts() == 2 && gameRunning(); }, 30000)) << dump();
    EXPECT_EQ(main()->platformIdx(), 3);
    EXPECT_TRUE(logged(u"abrindo login: " + host::Main::PLATFORMS[3].address)) << dump();
    EXPECT_EQ(lastDialog().title, u"Escolha a plataforma") << "no picker after the restart";
    // The restart signs in without asking by means of this flag, and it must be cleared once used
    // so that the following start asks again.
    EXPECT_FALSE(flash::net::SharedObject::getLocal(u"vandrel_settings")->data()->getProperty(u"autoLogin").toBoolean());

    // The start after it shows the picker again.
    const size_t shown = env.shown.size();
    shell.restartSoon();
    ASSERT_TRUE(player.runUntil([&] { return shell.starts() == 3 && env.shown.size() > shown; }, 5000));
    EXPECT_EQ(lastDialog().title, u"Escolha a plataforma");
    EXPECT_EQ(lastDialog().items[3], u"Vandrel Ascend - Türkçe  ✓ (última usada)");
}

TEST_F(HostMenuRoad, ALogoutWhoseRestartFailsReturnsToTheStartScreen) {
    auto& env = standin::LoginEnvironment::instance();
    env.listAnswers = {0};
    ASSERT_TRUE(shell.start());
    ASSERT_TRUE(player.runUntil([&] { return gameRunning(); }, 30000)) << dump();
    env.restartHost = nullptr;  // the restart request fails
    // Answers the menu that the Back key opens with entry 9, the logout.
    env.listAnswers = {9};
    window.key(27, 27, true);
    ASSERT_TRUE(player.runUntil([&] { return !main()->playing(); }, 5000)) << dump();
    EXPECT_TRUE(logged(u"cookies apagados"));
    EXPECT_TRUE(logged(u"reiniciar: restart is not available")) << dump();
    // The fallback has to leave a usable app: start screen visible, game unloaded, no second
    // start, keep-alive off and no automatic login pending.
    EXPECT_TRUE(main()->menuScreen()->visible());
    EXPECT_FALSE(main()->loader());
    EXPECT_EQ(shell.starts(), 1);
    EXPECT_FALSE(env.keepAlive);
    EXPECT_EQ(flash::net::SharedObject::getLocal(u"vandrel_settings")->data()->getProperty(u"autoLogin"),
              flash::Value(false));
}

TEST_F(HostMenuRoad, AZoomTapResizesTheSurfaceAndTheGameHearsTheNewLayout) {
    auto& env = standin::LoginEnvironment::instance();
    env.listAnswers = {0};
    ASSERT_TRUE(shell.start());
    // Waits for the host's layout line as well as the running client. The surface keeps the
    // window's shape at 480 lines: 480 x 1280 / 720 is 853.3, cut to 853.
    ASSERT_TRUE(player.runUntil([&] { return gameRunning() && logged(u"superfície 853x480, interface do jogo " +
                                                                     flash::fromUtf8(std::to_string(flash::display::Stage::current()->stageWidth())) +
                                                                     u"x" + flash::fromUtf8(std::to_string(flash::display::Stage::current()->stageHeight())) +
                                                                     u" (escalada)"); }, 30000))
        << dump();
    auto stage = flash::display::Stage::current();
    EXPECT_EQ(stage->surfaceWidth(), 853);
    player.advance(3000);  // the layout notices of the launch are done
    screenshot("game-with-controls.png");
    // Opens the shortcut panel and closes it again, so that the zoom tap below is made with the
    // bar shut.
    tapOn(*main()->controls()->toggleButton());
    ASSERT_TRUE(main()->controls()->barOpen());
    screenshot("shortcut-panel.png");
    tapOn(*main()->controls()->toggleButton());
    ASSERT_FALSE(main()->controls()->barOpen());

    // Registered after the launch notices have settled, so the list holds only what the zoom tap
    // causes.
    std::vector<double> resizes;
    const auto handle = stage->addEventListener(flash::events::Event::RESIZE, [&](flash::events::Event&) {
        resizes.push_back(player.timeMs());
    });
    tapOn(*main()->controls()->zoomOutButton());
    EXPECT_TRUE(logged(u"resolução: 960x540 (leve)")) << dump();
    // The log line is there right after the tap, but the surface may follow in a later frame, so
    // its width is waited for.
    ASSERT_TRUE(player.runUntil([&] { return stage->surfaceWidth() == 960; }, 2000));
    player.advance(3000);
    EXPECT_EQ(stage->scaleMode(), u"showAll");
    EXPECT_EQ(flash::net::SharedObject::getLocal(u"vandrel_settings")->data()->getProperty(u"resHeight"), flash::Value(-540));
    // Scaled, the stage keeps the host movie's size: the game hears the surface's own resize, and the
    // host has no new layout to re-announce.
    EXPECT_EQ(stage->stageWidth(), 1280);
    EXPECT_EQ(stage->stageHeight(), 720);
    // Counted after three more seconds of player time, so a second, delayed announcement would be
    // caught too.
    EXPECT_EQ(resizes.size(), 1u);
    // The listener refers to a local vector, and the stage can outlive this test body.
    stage->removeEventListener(flash::events::Event::RESIZE, handle);

    tapOn(*main()->controls()->zoomInButton());
    tapOn(*main()->controls()->zoomInButton());
    // From 960x540, two steps in reach the upper limit, and the hint line says so.
    EXPECT_EQ(main()->display().hintLine().field()->text(), u" Zoom máximo ");
}
