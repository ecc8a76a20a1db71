// The runtime's one loop: frames in their phases, timers, delivery of finished I/O, uncaught errors.
#pragma once
#include <chrono>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "flash/core/Object.h"

namespace flash::events {
class UncaughtErrorEvents;
}

namespace flash {

// Something that finishes work outside the loop (HTTP transfers, file writes) and hands its
// completions back through Player::post.
class IoSource {
public:
    virtual ~IoSource() = default;
    virtual bool busy() const = 0;
    // Moves pending work on; may wait up to waitMs of real time for activity.
    virtual void poll(int waitMs) = 0;
};

// The display side's part in a frame (the stage and its timelines).
class FrameHandler {
public:
    virtual ~FrameHandler() = default;
    virtual void advanceTimelines() {}  // before "enterFrame"
    virtual void constructFrame() {}    // before "frameConstructed"
    virtual void runFrameScripts() {}   // before "exitFrame"
    virtual void renderFrame() {}       // after "render"
};

class Player {
public:
    enum class Clock { Real, Virtual };
    using UncaughtHandler = std::function<void(std::exception_ptr error, std::weak_ptr<Object> origin)>;

    explicit Player(Clock clock = Clock::Virtual, double frameRate = 24);
    ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // The running player; IllegalOperationError when there is none.
    static Player& current();
    static Player* currentOrNull();
    // Expires when this player is destroyed: holders of a Player* check it before calling back.
    std::weak_ptr<void> lifeToken() const { return alive_; }

    Clock clock() const { return clock_; }
    double frameRate() const { return frameRate_; }
    void setFrameRate(double fps);
    // Milliseconds since the player started (getTimer).
    double timeMs() const;
    uint64_t frameCount() const { return frames_; }

    // A callback due after delayMs (0 allowed: it runs on the next idle phase, never inside the
    // call that set it); repeating ones re-arm every max(delayMs, 1) ms. Ids are never 0.
    uint32_t schedule(double delayMs, std::function<void()> fn, bool repeating = false);
    void cancel(uint32_t id);
    // Callbacks and running timers still due, for tests that a part left nothing behind.
    size_t pendingTimers() const { return timers_.size(); }

    // A completion delivered on the idle phase, in arrival order.
    void post(std::function<void()> task, std::weak_ptr<Object> origin = {});

    void addIoSource(IoSource* source);
    void removeIoSource(IoSource* source);
    void addFrameHandler(FrameHandler* handler);
    void removeFrameHandler(FrameHandler* handler);

    // The display side's stage, which the player owns for its whole life (set by the stage itself).
    const std::shared_ptr<Object>& stage() const { return stage_; }
    void setStage(std::shared_ptr<Object> stage) { stage_ = std::move(stage); }

    // stage.invalidate(): "render" goes out at the next render phase.
    void invalidate() { invalidated_ = true; }

    // One frame's phases: enter, construct, frame scripts, exit, render.
    void runFrame();
    // The idle phase: finished I/O, posted tasks, then due timers in due order.
    void runIdle(int ioWaitMs = 0);

    // Virtual clock: runs frames at the frame rate and timers at their due times over ms.
    void advance(double ms);
    // Steps the loop until done() holds or maxMs of loop time passed; while I/O is in flight the
    // virtual clock waits for it in real time (up to the I/O wait per step). True when done.
    bool runUntil(const std::function<bool()>& done, double maxMs = 30000);
    void setIoWait(int ms) { ioWaitMs_ = ms; }

    // Real clock: runs until quit().
    void run();
    void quit() { quit_ = true; }
    bool quitRequested() const { return quit_; }

    // By default an uncaught error goes out as "uncaughtError" on uncaughtErrorEvents(), and is
    // written to stderr unless a listener prevents the default. A movie loader installs its own
    // handler to route errors to the movie that owns the handler.
    void setUncaughtHandler(UncaughtHandler handler) { uncaught_ = std::move(handler); }
    events::UncaughtErrorEvents& uncaughtErrorEvents();
    // Runs fn; an exception that escapes it is reported as uncaught and the loop goes on.
    void guard(const std::function<void()>& fn, std::weak_ptr<Object> origin = {});
    void reportUncaught(std::exception_ptr error, std::weak_ptr<Object> origin);

    // The runtime's state of one kind that lives as long as this player (file roots, open stores,
    // the HTTP engine, broadcast lists, the current domain): made on first use, so each player
    // starts a fresh world. T is default-constructible.
    template <class T>
    T& state() {
        return *stateShared<T>();
    }
    template <class T>
    std::shared_ptr<T> stateShared() {
        auto& slot = states_[std::type_index(typeid(T))];
        if (!slot) slot = std::make_shared<T>();
        return std::static_pointer_cast<T>(slot);
    }
    // The state of one kind of the running player; IllegalOperationError when there is none.
    template <class T>
    static T& currentState() {
        return current().state<T>();
    }
    // The running player's state of one kind, or null when no player runs or it has none yet.
    template <class T>
    static T* currentStateOrNull() {
        Player* player = currentOrNull();
        if (!player) return nullptr;
        auto it = player->states_.find(std::type_index(typeid(T)));
        return it == player->states_.end() ? nullptr : static_cast<T*>(it->second.get());
    }

private:
    struct Timer {
        double due;
        double interval;
        bool repeating;
        uint64_t seq;
        std::function<void()> fn;
    };
    // Timers by due time, then by scheduling order.
    using DueKey = std::tuple<double, uint64_t, uint32_t>;
    struct Task {
        std::function<void()> fn;
        std::weak_ptr<Object> origin;
    };

    double frameInterval() const { return 1000.0 / frameRate_; }
    double nextTimerDue() const;
    void defaultUncaught(std::exception_ptr error);
    bool ioBusy() const;
    void pollIo(int waitMs);
    void deliverTasks();
    void fireDueTimers();
    void broadcast(const std::u16string& type);
    void stepReal(double untilMs);
    void syncRealTime();

    Clock clock_;
    double frameRate_;
    double now_ = 0;
    double nextFrameAt_ = 0;
    uint64_t frames_ = 0;
    uint32_t nextTimerId_ = 1;
    uint64_t timerSeq_ = 0;
    std::unordered_map<uint32_t, Timer> timers_;
    std::set<DueKey> due_;
    std::deque<Task> tasks_;
    std::vector<IoSource*> io_;
    std::vector<FrameHandler*> frameHandlers_;
    bool invalidated_ = false;
    bool quit_ = false;
    int ioWaitMs_ = 25;
    std::chrono::steady_clock::time_point start_;
    UncaughtHandler uncaught_;
    Player* previous_ = nullptr;
    std::shared_ptr<events::UncaughtErrorEvents> uncaughtEvents_;
    std::shared_ptr<char> alive_ = std::make_shared<char>(0);
    std::unordered_map<std::type_index, std::shared_ptr<void>> states_;  // outlives the stage's objects
    std::shared_ptr<Object> stage_;  // last: it goes first, while the loop's lists still exist
};

}  // namespace flash
