// The app: starts the runtime on the real clock with the host's own movie as its first movie.
//   vandrel [--install DIR] [--storage DIR] [--headless] [--shot MS:FILE.png]... [--demo [--platform N] [--seconds N]]
// With a display the app runs in a window the size of the phone's screen; without one (or with
// --headless) it runs without, and --shot writes what the screen shows MS milliseconds after start.
// The storage directory is $XDG_DATA_HOME/vandrel (~/.local/share/vandrel) unless moved. The
// desktop login extension signs in with VANDREL_TEST_USER and VANDREL_TEST_PASSWORD.
// --demo starts the stand-in game server on the build's loopback port (its game pages over TLS, with
// an authority made for the run that the runtime trusts), answers the platform picker by itself,
// prints the host log and the preloader's trace, and ends once the preloader has logged in, loaded
// its tables, shown the big loading screen and booted the game client to its ready core, and the
// host has traced that start-up.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Loading.h"
#include "edition/Editions.h"
#include "edition/RunningPreloader.h"
#include "flash/core/Player.h"
#include "flash/core/Trace.h"
#include "flash/core/Utf8.h"
#include "flash/display/Stage.h"
#include "flash/filesystem/File.h"
#include "flash/net/HttpEngine.h"
#include "flash/net/SharedObject.h"
#include "gameserver/GameServer.h"
#include "host/DisplayControl.h"
#include "host/Main.h"
#include "standin/app/AppShell.h"
#include "standin/desktop/DesktopWindow.h"
#include "standin/client/ClientRecord.h"
#include "standin/login/LoginEnvironment.h"
#include "standin/login/LoginExtension.h"

namespace {

int usage() {
    std::fputs("usage: vandrel [--install DIR] [--storage DIR] [--headless] [--shot MS:FILE.png]... "
               "[--demo [--platform N] [--seconds N]]\n",
               stderr);
    return 2;
}

std::filesystem::path defaultStorage() {
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) return std::filesystem::path(data) / "vandrel";
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home ? home : ".") / ".local" / "share" / "vandrel";
}

std::string randomText() {
    std::random_device rd;
    return "demo" + std::to_string(rd());
}

// The demo's server: one platform per edition, each serving a preloader of that edition's size.
std::unique_ptr<gameserver::GameServer> demoServer(const standin::TestAccount& account) {
    gameserver::ServerConfig config;
    config.port = VANDREL_DEMO_PORT;
    config.account = gameserver::Account{account.user, account.password};
    // The host passes "https:", so the road runs over TLS: the game pages are on the TLS listener,
    // whose authority of this run the runtime trusts.
    config.tls = true;
    // The same game addresses in every demo, so that a second run finds the first run's caches.
    config.tlsPort = VANDREL_DEMO_PORT + 1;
    std::stringstream sizes(VANDREL_EDITION_SIZES), codes(VANDREL_EDITION_CODES);
    std::string size, code;
    for (size_t row = 1; row < config.platforms.size() && std::getline(sizes, size, ',') && std::getline(codes, code, ',');
         ++row) {
        config.platforms[row].preloaderSize = std::stoull(size);
        // The server keeps its files in the form that its edition's lineage reads.
        if (const auto* edition = edition::Editions::byCode(flash::fromUtf8(code)); edition && edition->lineage == edition::Lineage::B)
            config.platforms[row].lineage = gameserver::Lineage::B;
    }
    auto server = std::make_unique<gameserver::GameServer>(config);
    server->start();
    flash::net::HttpEngine::setExtraCertificateAuthority(server->certificateAuthorityFile());
    return server;
}

// What the preloader's road stands at, in words, for the demo's output.
const char* roadName(Loading::Road road) {
    switch (road) {
        case Loading::Road::Created: return "made";
        case Loading::Road::Started: return "started";
        case Loading::Road::ConfigRequested: return "config.xml requested";
        case Loading::Road::AccountCheck: return "account check";
        case Loading::Road::MissingSite: return "site missing from the config";
        case Loading::Road::Login: return "login sent";
        case Loading::Road::Queued: return "in the login queue";
        case Loading::Road::Refused: return "login refused";
        case Loading::Road::VersionTables: return "logged in: small loading view, version tables";
        case Loading::Road::LaunchChoice: return "launch choice";
        case Loading::Road::NoviceReady: return "novice progress read";
        case Loading::Road::NormalUI: return "big loading screen's module";
        case Loading::Road::LoadingBg: return "background picture";
        case Loading::Road::SmallExit: return "small loading view ends";
        case Loading::Road::ClientBoot: return "big loading screen: client boot";
        case Loading::Road::NewPlayer: return "new player";
        case Loading::Road::Stopped: return "stopped";
    }
    return "?";
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path install = VANDREL_INSTALL_DIR, storage = defaultStorage();
    bool demo = false;
    int platform = 0;
    double seconds = 60;
    bool headless = false;
    std::vector<std::pair<double, std::string>> shots;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--demo") demo = true;
        else if (arg == "--install" && hasValue) install = argv[++i];
        else if (arg == "--storage" && hasValue) storage = argv[++i];
        else if (arg == "--platform" && hasValue) platform = std::atoi(argv[++i]);
        else if (arg == "--seconds" && hasValue) seconds = std::atof(argv[++i]);
        else if (arg == "--headless") headless = true;
        else if (arg == "--shot" && hasValue) {
            const std::string shot = argv[++i];
            const size_t colon = shot.find(':');
            if (colon == std::string::npos) return usage();
            shots.emplace_back(std::atof(shot.substr(0, colon).c_str()), shot.substr(colon + 1));
        }
        else return usage();
    }
    std::filesystem::create_directories(storage);
    // The roots, the stores and the HTTP settings belong to the player: it comes first.
    flash::Player player(flash::Player::Clock::Real, 25);
    flash::filesystem::File::setApplicationRoot(install);
    flash::filesystem::File::setStorageRoot(storage);

    auto& env = standin::LoginEnvironment::instance();
    const char* user = std::getenv("VANDREL_TEST_USER");
    const char* password = std::getenv("VANDREL_TEST_PASSWORD");
    if (user && password) env.account = standin::TestAccount{user, password};
    std::unique_ptr<gameserver::GameServer> server;
    if (demo) {
        if (!env.account) env.account = standin::TestAccount{randomText(), randomText()};
        server = demoServer(*env.account);
        env.listAnswers = {platform};
    }
    standin::LoginExtension::registerDesktop();

    standin::DesktopWindow window(1280, 720, headless ? standin::DesktopWindow::Mode::Headless
                                                      : standin::DesktopWindow::Mode::Auto);
    window.bind(player, flash::display::Stage::current());
    window.connect(env);
    for (const auto& [ms, file] : shots) window.screenshotAt(ms, file);
    standin::AppShell shell(player);
    // A new process forgets what it held in memory (the cache's run goes with its document);
    // the stores on disk survive.
    shell.beforeStart = [] { flash::net::SharedObject::forgetAll(); };
    env.restartHost = [&shell] { shell.restartSoon(); };
    if (!shell.start()) {
        std::fprintf(stderr, "vandrel: cannot read %s\n", (install / "host.swf").c_str());
        return 1;
    }
    if (!demo) {
        player.run();
        return 0;
    }
    // The demo prints the host log and the preloader's trace as they grow, and ends once the game
    // client's core is ready and the host has traced it.
    std::vector<std::u16string> traced;
    flash::setTraceSink([&traced](const std::u16string& line) { traced.push_back(line); });
    size_t printed = 0, printedTrace = 0;
    double readyAt = -1;
    const auto hostLog = [&shell]() -> const host::HostLog* {
        auto main = std::dynamic_pointer_cast<host::Main>(shell.host());
        return main ? &main->lines() : nullptr;
    };
    std::optional<Loading::Road> shownRoad;
    std::vector<std::u16string> shownClient;
    const bool done = player.runUntil([&] {
        auto main = std::dynamic_pointer_cast<host::Main>(shell.host());
        const auto launcher = main && main->loader() ? std::dynamic_pointer_cast<Loading>(main->loader()->content()) : nullptr;
        if (launcher && launcher->road() != shownRoad) {
            shownRoad = launcher->road();
            std::printf("preloader %s: %s\n", flash::toUtf8(edition::current().code).c_str(), roadName(*shownRoad));
        }
        for (const auto& road = standin::ClientRecord::last().road; shownClient.size() < road.size();) {
            shownClient.push_back(road[shownClient.size()]);
            std::printf("game client: %s\n", flash::toUtf8(shownClient.back()).c_str());
        }
        if (const auto* log = hostLog()) {
            for (; printed < log->lines().size(); ++printed) std::printf("%s\n", flash::toUtf8(log->lines()[printed]).c_str());
            for (; printedTrace < traced.size(); ++printedTrace) std::printf("trace: %s\n", flash::toUtf8(traced[printedTrace]).c_str());
            std::fflush(stdout);
        }
        if (!standin::ClientRecord::last().coreReady()) return false;
        if (readyAt < 0) readyAt = player.timeMs();
        return player.timeMs() >= readyAt + host::DisplayControl::ENFORCE_EVERY_MS;
    }, seconds * 1000);
    flash::setTraceSink(nullptr);
    const auto& client = standin::ClientRecord::last();
    std::printf("edition %s; game client:", flash::toUtf8(edition::current().code).c_str());
    for (const auto& step : client.road) std::printf(" %s", flash::toUtf8(step).c_str());
    std::printf("; %zu requests, %zu bytes downloaded; %zu error reports\n", server->requests().size(),
                server->requests().bytesSent(), server->errorReports().received().size());
    server->stop();
    return done ? 0 : 1;
}
