// What the running preloader has made outside its own objects, held so that it goes when the run
// ends (its movie unloaded, a newer preloader started, the host back at its start screen): the
// displays it put on the stage, the listeners it added to the stage, runtime objects and the game
// client, its delayed calls and timers, and the cursor it hid. Each piece is a RunHold: dropping
// the hold undoes its piece at once, as a signal/slot connection disconnects in its destructor.
// A member listener, a display or a timer is one piece however often it is added: keep its hold
// while it is held, or reset the hold before adding it again (a hold replaced afterwards would
// undo the new addition).
#pragma once
#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "flash/events/EventDispatcher.h"

namespace flash::display {
class DisplayObject;
}
namespace flash::utils {
class Timer;
}

namespace edition {

class RunHold {
public:
    RunHold() = default;
    RunHold(RunHold&& other) noexcept : id_(other.id_) { other.id_ = 0; }
    RunHold& operator=(RunHold&& other) noexcept;
    RunHold(const RunHold&) = delete;
    RunHold& operator=(const RunHold&) = delete;
    ~RunHold() { reset(); }

    // Whether the piece is still there: neither its holder nor the run's end has undone it.
    bool held() const;
    explicit operator bool() const { return held(); }
    // Undoes the piece now; nothing when it is gone already.
    void reset();
    // Lets the piece go without undoing it: its owner has taken it back itself.
    void release();

private:
    friend class PreloaderRun;
    explicit RunHold(uint64_t id) : id_(id) {}
    uint64_t id_ = 0;
};

class PreloaderRun {
public:
    // The number of the run under way; the end of a run moves it on.
    static uint64_t number();
    // Whether the run of that number is still under way: a callback of an ended run acts no more.
    static bool ongoing(uint64_t run) { return run == number(); }

    // A piece that `undo` takes back, at the run's end or when its hold goes.
    [[nodiscard]] static RunHold hold(std::function<void()> undo);
    // A listener on an object outside the run (the stage, a runtime object, the game client).
    [[nodiscard]] static RunHold listen(const std::shared_ptr<flash::events::EventDispatcher>& source,
                                        const std::u16string& type, flash::events::EventDispatcher::Handler handler,
                                        bool useCapture = false, int priority = 0);
    // ... a member of an object of the run; the dispatcher holds the owner weakly.
    template <class O, class C, class E>
        requires std::derived_from<O, C> && std::derived_from<E, flash::events::Event>
    [[nodiscard]] static RunHold listen(const std::shared_ptr<flash::events::EventDispatcher>& source,
                                        const std::u16string& type, O* owner, void (C::*member)(E&),
                                        bool useCapture = false, int priority = 0) {
        if (!source) return {};
        source->addEventListener(type, owner, member, useCapture, priority);
        std::weak_ptr<flash::events::EventDispatcher> weak = source;
        return hold([weak, type, owner, member, useCapture] {
            if (auto s = weak.lock()) s->removeEventListener(type, owner, member, useCapture);
        });
    }
    // A display that the run put into a container outside it (the stage): taken out again.
    [[nodiscard]] static RunHold show(const std::shared_ptr<flash::display::DisplayObject>& display);
    // A runtime timer that the run started: stopped.
    [[nodiscard]] static RunHold run(const std::shared_ptr<flash::utils::Timer>& timer);
    // The system cursor that the run hid: shown again, in its automatic kind.
    [[nodiscard]] static RunHold hiddenCursor();

    // The runtime's one-shot delay for the run: cancelled when the run ends, so that it never
    // calls into the next. Ids are those of the player's clock, never 0.
    static uint32_t setTimeout(std::function<void()> call, double delayMs);
    static void clearTimeout(uint32_t id);

    // The run ends: every piece undone, the latest first. What the undoing itself makes belongs
    // to the next run.
    static void end();
};

}  // namespace edition
