// The stand-in game servers as a program: vandrel-gameserver [--port N] [--root DIR].
// The test account comes from VANDREL_TEST_USER and VANDREL_TEST_PASSWORD; without them every
// sign-in is refused.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>

#include "gameserver/GameServer.h"

namespace {

int usage() {
    std::fputs("usage: vandrel-gameserver [--port N] [--root DIR]\n", stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    gameserver::ServerConfig config;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (i + 1 >= argc) return usage();
        if (arg == "--port") {
            char* end = nullptr;
            const long port = std::strtol(argv[++i], &end, 10);
            if (*end != '\0' || port < 0 || port > 65535) return usage();
            config.port = static_cast<uint16_t>(port);
        } else if (arg == "--root") {
            config.root = argv[++i];
        } else {
            return usage();
        }
    }
    const char* user = std::getenv("VANDREL_TEST_USER");
    const char* password = std::getenv("VANDREL_TEST_PASSWORD");
    if (user != nullptr && password != nullptr) config.account = gameserver::Account{user, password};
    else std::fputs("vandrel-gameserver: no test account set, every sign-in is refused\n", stderr);

    // Block the stop signals before the server's threads start, so that they inherit the mask and
    // sigwait below is the one to take them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    try {
        gameserver::GameServer server(config);
        server.start();
        std::printf("serving on %s\n", server.origin().c_str());
        for (const auto& p : config.platforms)
            std::printf("  %-12s %s\n", p.id.c_str(), server.loginPageAddress(p.id).c_str());
        std::fflush(stdout);
        int signal = 0;
        sigwait(&stopSignals, &signal);
        server.stop();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vandrel-gameserver: %s\n", e.what());
        return 1;
    }
    return 0;
}
