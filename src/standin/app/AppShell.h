// Stands in for the phone's app shell: puts the host's own movie on the stage as the first movie,
// and ends and starts it again in the same process when the host asks for a restart.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "flash/core/Player.h"
#include "flash/display/Loader.h"

namespace standin {

class AppShell {
public:
    // The host's movie, relative to the install directory.
    static constexpr const char16_t* HOST_MOVIE = u"host.swf";

    explicit AppShell(flash::Player& player) : player_(player) {}

    // Loads the host's movie from the install directory onto the stage, its frame size the stage's
    // movie size; false when it cannot be read.
    bool start();
    // On the next turn of the loop (the request comes from inside the host's own call): unloads
    // the host, runs `beforeStart` (what a new process would forget), then starts it again.
    void restartSoon();
    std::function<void()> beforeStart;

    // The host's document object once loaded, or none.
    std::shared_ptr<flash::display::DisplayObject> host() const;
    int starts() const { return starts_; }

private:
    flash::Player& player_;
    std::shared_ptr<flash::display::Loader> loader_;
    int starts_ = 0;
};

}  // namespace standin
