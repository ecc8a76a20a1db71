#include "edition/PreloaderRun.h"

#include <cstdlib>
#include <map>
#include <unordered_map>
#include <utility>

#include "flash/core/Error.h"
#include "flash/core/Player.h"
#include "flash/display/DisplayObject.h"
#include "flash/display/DisplayObjectContainer.h"
#include "flash/tween/Tween.h"
#include "flash/ui/Mouse.h"
#include "flash/utils/Timer.h"
#include "flash/utils/Timing.h"

namespace edition {
namespace {

// A pending delay of the run, by its id on the player's clock.
struct Delay {
    uint64_t piece = 0;
    flash::Player* player = nullptr;
    std::weak_ptr<void> playerAlive;
};

struct Pieces {
    std::map<uint64_t, std::function<void()>> undo;  // ids grow, so this is the order they were made in
    uint64_t next = 1;
    uint64_t run = 1;
    std::unordered_map<uint32_t, Delay> delays;
    bool exiting = false;
};

// Never destroyed: holds in statics of preloader classes go at the process's end, after any
// other static. From then on nothing is undone: what a piece touches may be gone already.
Pieces& pieces() {
    static auto* p = [] {
        auto* made = new Pieces;
        std::atexit([] { pieces().exiting = true; });
        return made;
    }();
    return *p;
}

std::function<void()> take(uint64_t id) {
    auto& p = pieces();
    auto it = p.undo.find(id);
    if (it == p.undo.end()) return {};
    auto undo = std::move(it->second);
    p.undo.erase(it);
    return undo;
}

// An undo step may meet a part that a later step of its owner released already.
void perform(const std::function<void()>& undo) {
    if (!undo || pieces().exiting) return;
    try {
        undo();
    } catch (const flash::Error&) {
    }
}

void forgetDelay(uint32_t timer, uint64_t piece) {
    auto& delays = pieces().delays;
    if (auto it = delays.find(timer); it != delays.end() && it->second.piece == piece) delays.erase(it);
}

}  // namespace

RunHold& RunHold::operator=(RunHold&& other) noexcept {
    if (this != &other) {
        reset();
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

bool RunHold::held() const {
    return id_ != 0 && pieces().undo.count(id_) != 0;
}

void RunHold::reset() {
    if (id_) perform(take(std::exchange(id_, 0)));
}

void RunHold::release() {
    if (id_) take(std::exchange(id_, 0));
}

uint64_t PreloaderRun::number() {
    return pieces().run;
}

RunHold PreloaderRun::hold(std::function<void()> undo) {
    auto& p = pieces();
    const uint64_t id = p.next++;
    p.undo.emplace(id, std::move(undo));
    return RunHold(id);
}

RunHold PreloaderRun::listen(const std::shared_ptr<flash::events::EventDispatcher>& source, const std::u16string& type,
                             flash::events::EventDispatcher::Handler handler, bool useCapture, int priority) {
    if (!source) return {};
    const auto handle = source->addEventListener(type, std::move(handler), useCapture, priority);
    std::weak_ptr<flash::events::EventDispatcher> weak = source;
    return hold([weak, type, handle, useCapture] {
        if (auto s = weak.lock()) s->removeEventListener(type, handle, useCapture);
    });
}

RunHold PreloaderRun::show(const std::shared_ptr<flash::display::DisplayObject>& display) {
    std::weak_ptr<flash::display::DisplayObject> weak = display;
    return hold([weak] {
        if (auto d = weak.lock())
            if (auto* parent = d->parent()) parent->removeChild(d);
    });
}

RunHold PreloaderRun::run(const std::shared_ptr<flash::utils::Timer>& timer) {
    std::weak_ptr<flash::utils::Timer> weak = timer;
    return hold([weak] {
        if (auto t = weak.lock()) t->stop();
    });
}

RunHold PreloaderRun::hiddenCursor() {
    return hold([] {
        flash::ui::Mouse::show();
        flash::ui::Mouse::setCursor(flash::ui::MouseCursor::AUTO);
    });
}

uint32_t PreloaderRun::setTimeout(std::function<void()> call, double delayMs) {
    auto& player = flash::Player::current();
    auto& p = pieces();
    const uint64_t piece = p.next++;
    const uint32_t timer = player.schedule(delayMs, [piece, call = std::move(call)] {
        // Fired: its piece goes (its cancel finds nothing due any more), then the call.
        auto undo = take(piece);
        if (!undo) return;
        perform(undo);
        call();
    });
    flash::Player* at = &player;
    std::weak_ptr<void> alive = player.lifeToken();
    p.undo.emplace(piece, [at, alive, timer, piece] {
        forgetDelay(timer, piece);
        if (!alive.expired()) at->cancel(timer);
    });
    p.delays[timer] = Delay{piece, at, alive};
    return timer;
}

void PreloaderRun::clearTimeout(uint32_t id) {
    auto& delays = pieces().delays;
    const auto it = delays.find(id);
    if (it == delays.end()) return flash::utils::clearTimeout(id);
    const Delay delay = it->second;
    // A delay of a player that has gone: the id may be another's now on the next player's clock.
    if (delay.playerAlive.expired() || delay.player != flash::Player::currentOrNull()) {
        delays.erase(it);
        take(delay.piece);
        return;
    }
    perform(take(delay.piece));
}

void PreloaderRun::end() {
    auto& p = pieces();
    ++p.run;
    // The tweens are the game's animations (the host animates nothing): they end with it.
    flash::tween::Tween::killAll();
    const uint64_t last = p.next;
    for (;;) {
        auto& undo = pieces().undo;
        auto it = undo.lower_bound(last);
        if (it == undo.begin()) return;
        --it;
        auto step = std::move(it->second);
        undo.erase(it);
        perform(step);
    }
}

}  // namespace edition
