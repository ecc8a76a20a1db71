// The app: starts the runtime on the real clock with the host's own movie as its first movie.
//   vandrel [--install DIR] [--storage DIR] [--headless] [--shot MS:FILE.png]... [--demo [--platform N] [--seconds N]]
// With a display the app runs in a window the size of the phone's screen; without one (or with
// --headless) it runs without, and --shot writes what the screen shows MS milliseconds after start.
// The storage directory is $XDG_DATA_HOME/vandrel (~/.local/share/vandrel) unless moved. The
// desktop login extension signs in with VANDREL_TEST_USER and VANDREL_TEST_PASSWORD.
// --demo starts the stand-in game server on the build's loopback port (its game pages over TLS, with
// an authority made for the run that the runtime trusts), answers the platform
// picker by itself, prints the host log and ends once the edition movie has loaded its modules and
// the host has traced the game client's ready start-up.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "flash/core/Player.h"
#include "flash/core/Utf8.h"
#include "flash/display/Stage.h"
#include "flash/filesystem/File.h"
#include "flash/net/HttpEngine.h"
#include "flash/net/SharedObject.h"
#include "gameserver/GameServer.h"
#include "host/DisplayControl.h"
#include "host/Main.h"
#include "host/SwfFixer.h"
#include "standin/app/AppShell.h"
#include "standin/desktop/DesktopWindow.h"
#include "standin/edition/EditionRecord.h"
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

// A file that the build wrote for the stand-in server; empty when missing.
std::string serverFile(const std::string& name) {
    std::FILE* f = std::fopen((std::string(VANDREL_SERVER_DIR) + "/s1/" + name).c_str(), "rb");
    std::string bytes;
    if (!f) return bytes;
    char buf[65536];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) bytes.append(buf, n);
    std::fclose(f);
    return bytes;
}

// The demo's server: one platform per edition, each serving a preloader of that edition's size.
std::unique_ptr<gameserver::GameServer> demoServer(const standin::TestAccount& account) {
    gameserver::ServerConfig config;
    config.port = VANDREL_DEMO_PORT;
    config.root = VANDREL_SERVER_DIR;
    config.account = gameserver::Account{account.user, account.password};
    // The host passes "https:", so the road runs over TLS: the game pages are on the TLS listener,
    // whose authority of this run the runtime trusts.
    config.tls = true;
    std::stringstream sizes(VANDREL_EDITION_SIZES);
    std::string size;
    for (size_t row = 1; row < config.platforms.size() && std::getline(sizes, size, ','); ++row)
        config.platforms[row].preloaderSize = std::stoull(size);
    auto server = std::make_unique<gameserver::GameServer>(config);
    server->start();
    flash::net::HttpEngine::setExtraCertificateAuthority(server->certificateAuthorityFile());
    // Every platform's game directory serves the stand-in code module and game client module.
    for (const char* file : {"module.swf", "2.png"}) {
        const std::string bytes = serverFile(file);
        for (const auto& p : config.platforms) server->putFile("/" + p.id + "/s1/" + file, bytes);
    }
    return server;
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

    flash::Player player(flash::Player::Clock::Real, 25);
    standin::DesktopWindow window(1280, 720, headless ? standin::DesktopWindow::Mode::Headless
                                                      : standin::DesktopWindow::Mode::Auto);
    window.bind(player, flash::display::Stage::current());
    window.connect(env);
    for (const auto& [ms, file] : shots) window.screenshotAt(ms, file);
    standin::AppShell shell(player);
    // A new process forgets the host's run state; the stores on disk survive.
    shell.beforeStart = [] {
        host::SwfFixer::resetRun();
        flash::net::SharedObject::forgetAll();
    };
    env.restartHost = [&shell] { shell.restartSoon(); };
    if (!shell.start()) {
        std::fprintf(stderr, "vandrel: cannot read %s\n", (install / "host.swf").c_str());
        return 1;
    }
    if (!demo) {
        player.run();
        return 0;
    }
    // The demo prints the host log as it grows and ends once the edition's modules have loaded and
    // the game client is ready.
    size_t printed = 0;
    double readyAt = -1;
    const auto hostLog = [&shell]() -> const host::HostLog* {
        auto main = std::dynamic_pointer_cast<host::Main>(shell.host());
        return main ? &main->lines() : nullptr;
    };
    const bool done = player.runUntil([&] {
        if (const auto* log = hostLog()) {
            for (; printed < log->lines().size(); ++printed) std::printf("%s\n", flash::toUtf8(log->lines()[printed]).c_str());
            std::fflush(stdout);
        }
        // Done once the modules have loaded and the host has traced the ready client once.
        const auto& record = standin::EditionRecord::last();
        if (record.moduleCalls.size() < 2 || !record.clientReady()) return false;
        if (readyAt < 0) readyAt = player.timeMs();
        return player.timeMs() >= readyAt + host::DisplayControl::ENFORCE_EVERY_MS;
    }, seconds * 1000);
    const auto& record = standin::EditionRecord::last();
    std::printf("edition %s started with %zu movie parameters; module loads:", flash::toUtf8(record.edition).c_str(),
                record.parameters.size());
    for (const auto& call : record.moduleCalls) std::printf(" %s", flash::toUtf8(call.operation).c_str());
    std::printf("; game client:");
    for (const auto& step : record.client) std::printf(" %s", flash::toUtf8(step).c_str());
    for (const auto& problem : record.problems) std::printf("\nproblem: %s", flash::toUtf8(problem).c_str());
    std::printf("\n");
    server->stop();
    return done ? 0 : 1;
}
