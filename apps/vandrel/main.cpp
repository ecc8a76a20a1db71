// The app: starts the runtime with the host app as its first movie.
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    const bool demo = argc > 1 && std::strcmp(argv[1], "--demo") == 0;
    if (demo) {
        std::puts("vandrel demo: the host app is not built yet.");
        std::puts("It will start the stand-in game server on a loopback port, open the start screen and");
        std::puts("platform picker, log in through the desktop extension, probe the server's preloader,");
        std::puts("start the matching edition and serve its downloads through the host's hooks.");
    }
    return 0;
}
