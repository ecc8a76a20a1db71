/*
 * Drives one player's loop: frames, timers, posted tasks and I/O polling share the time in now_,
 * which follows either the steady clock or the steps of advance() and runUntil(). A step finds the
 * nearest frame or timer, moves now_ there, runs the frame if it is due, then the idle work.
 * Callbacks from frames, polls, tasks and timers pass through guard(), so that an exception ends
 * in the uncaught handler and the loop carries on. Handlers and I/O sources are held as plain
 * pointers and must be removed before they die.
 */
#include "flash/core/Player.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <thread>

#include "flash/core/Error.h"
#include "flash/core/Utf8.h"
#include "flash/events/Event.h"
#include "flash/events/EventDispatcher.h"
#include "flash/events/UncaughtErrorEvent.h"

namespace flash {
namespace {
// Players nest: each new one takes this place, keeps the former in previous_ and gives it back
// when destroyed.
Player* currentPlayer = nullptr;
// Stands for "no timer": infinity loses every std::min, so callers need no special case.
constexpr double kNever = std::numeric_limits<double>::infinity();

// Rethrowing is how the exception behind the pointer is reached, so error must not be null.
void printUncaught(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "uncaught error: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "uncaught error of unknown type\n");
    }
}
}  // namespace

Player::Player(Clock clock, double frameRate)
    : clock_(clock), frameRate_(frameRate), start_(std::chrono::steady_clock::now()), previous_(currentPlayer) {
    // Capturing this holds because a Player can be neither copied nor moved.
    uncaught_ = [this](std::exception_ptr error, std::weak_ptr<Object>) { defaultUncaught(error); };
    setFrameRate(frameRate);
    nextFrameAt_ = frameInterval();
    currentPlayer = this;
}

Player::~Player() {
    if (currentPlayer == this) currentPlayer = previous_;
    // Callbacks may own objects that cancel their timers when they die: let them see a dead
    // player, and destroy the callbacks outside the live table.
    alive_.reset();
    // A cancel() made by a dying callback finds timers_ empty and returns at once.
    auto doomed = std::move(timers_);
    timers_.clear();
    due_.clear();
    doomed.clear();
    tasks_.clear();
}

events::UncaughtErrorEvents& Player::uncaughtErrorEvents() {
    if (!uncaughtEvents_) uncaughtEvents_ = std::make_shared<events::UncaughtErrorEvents>();
    return *uncaughtEvents_;
}

void Player::defaultUncaught(std::exception_ptr error) {
    bool handled = false;
    if (uncaughtEvents_ && uncaughtEvents_->hasEventListener(events::UncaughtErrorEvent::UNCAUGHT_ERROR)) {
        // Keeps the dispatcher alive while its listeners run.
        auto keep = uncaughtEvents_;
        events::UncaughtErrorEvent event(events::UncaughtErrorEvent::UNCAUGHT_ERROR, true, true, error);
        handled = !keep->dispatchEvent(event);
    }
    if (!handled) printUncaught(error);
}

Player& Player::current() {
    if (!currentPlayer) throw IllegalOperationError(u"no player is running");
    return *currentPlayer;
}

Player* Player::currentOrNull() {
    return currentPlayer;
}

// NaN fails the first comparison and becomes 0.01. The next frame can be pulled in but not put
// off: at 100 ms with a frame planned for 120, 100 fps moves it to 110, while 10 fps leaves 120
// and spaces the later ones.
void Player::setFrameRate(double fps) {
    // The runtime keeps the frame rate between 0.01 and 1000.
    if (!(fps >= 0.01)) fps = 0.01;
    if (fps > 1000) fps = 1000;
    frameRate_ = fps;
    nextFrameAt_ = std::min(nextFrameAt_ > 0 ? nextFrameAt_ : kNever, now_ + frameInterval());
}

// On the real clock this reads the time afresh, while now_ stays at the last syncRealTime().
double Player::timeMs() const {
    if (clock_ == Clock::Real)
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count();
    return now_;
}

void Player::syncRealTime() {
    if (clock_ == Clock::Real) now_ = timeMs();
}

// Each timer lives in two tables that must agree: timers_ owns the callback by id, due_ orders the
// ids by time. The negated test also turns a NaN delay into 0.
uint32_t Player::schedule(double delayMs, std::function<void()> fn, bool repeating) {
    if (!(delayMs >= 0)) delayMs = 0;
    // On the real clock now_ may be old; the delay counts from the moment of the call.
    syncRealTime();
    uint32_t id;
    do {  // ids are never 0; after a wrap, ids still in use are skipped
        id = nextTimerId_++;
        if (nextTimerId_ == 0) nextTimerId_ = 1;
    } while (timers_.count(id));
    const double interval = repeating ? std::max(delayMs, 1.0) : delayMs;
    const uint64_t seq = timerSeq_++;
    timers_.emplace(id, Timer{now_ + interval, interval, repeating, seq, std::move(fn)});
    due_.emplace(now_ + interval, seq, id);
    return id;
}

// An unknown or already fired id is ignored, so cancelling twice does no harm. The key in due_ is
// rebuilt from the timer's stored due and seq, which is why re-arming must update both.
void Player::cancel(uint32_t id) {
    auto it = timers_.find(id);
    if (it == timers_.end()) return;
    due_.erase(DueKey{it->second.due, it->second.seq, id});
    // The callback may own the object that asked: destroy it after the table is consistent.
    auto doomed = std::move(it->second.fn);
    timers_.erase(it);
}

// The queue has no lock: call this on the loop's thread.
void Player::post(std::function<void()> task, std::weak_ptr<Object> origin) {
    tasks_.push_back({std::move(task), std::move(origin)});
}

void Player::addIoSource(IoSource* source) {
    if (std::find(io_.begin(), io_.end(), source) == io_.end()) io_.push_back(source);
}

void Player::removeIoSource(IoSource* source) {
    std::erase(io_, source);
}

void Player::addFrameHandler(FrameHandler* handler) {
    if (std::find(frameHandlers_.begin(), frameHandlers_.end(), handler) == frameHandlers_.end())
        frameHandlers_.push_back(handler);
}

void Player::removeFrameHandler(FrameHandler* handler) {
    std::erase(frameHandlers_, handler);
}

// An origin taken from the dispatcher after the throw wins over the one passed in, unless it is
// empty or its object is gone.
void Player::guard(const std::function<void()>& fn, std::weak_ptr<Object> origin) {
    events::EventDispatcher::takeErrorOrigin();
    try {
        fn();
    } catch (...) {
        auto thrower = events::EventDispatcher::takeErrorOrigin();
        reportUncaught(std::current_exception(), thrower.expired() ? origin : thrower);
    }
}

// An exception thrown by the handler itself is only printed; reporting it again could recurse
// without end.
void Player::reportUncaught(std::exception_ptr error, std::weak_ptr<Object> origin) {
    try {
        uncaught_(error, std::move(origin));
    } catch (...) {
        printUncaught(std::current_exception());
    }
}

// Each target gets its own event and its own guard, so one that throws does not keep the rest from
// being told.
void Player::broadcast(const std::u16string& type) {
    for (const auto& target : events::EventDispatcher::broadcastTargets(type)) {
        guard([&] {
            events::Event e(type);
            target->dispatchEvent(e);
        }, target);
    }
}

void Player::runFrame() {
    ++frames_;
    // All phases use this copy, so handlers may be added or removed meanwhile; one added now joins
    // in the next frame.
    const auto handlers = frameHandlers_;
    for (auto* h : handlers) guard([h] { h->advanceTimelines(); });
    broadcast(events::Event::ENTER_FRAME);
    for (auto* h : handlers) guard([h] { h->constructFrame(); });
    broadcast(events::Event::FRAME_CONSTRUCTED);
    for (auto* h : handlers) guard([h] { h->runFrameScripts(); });
    broadcast(events::Event::EXIT_FRAME);
    if (invalidated_) {
        // Cleared before the broadcast, so that an invalidate() made by a "render" listener counts
        // for the next frame.
        invalidated_ = false;
        broadcast(events::Event::RENDER);
    }
    for (auto* h : handlers) guard([h] { h->renderFrame(); });
}

bool Player::ioBusy() const {
    for (auto* s : io_)
        if (s->busy()) return true;
    return false;
}

// Goes through a copy, since a poll may change the list; a source removed by an earlier poll is
// passed over.
void Player::pollIo(int waitMs) {
    const auto sources = io_;
    for (auto* s : sources) {
        if (std::find(io_.begin(), io_.end(), s) == io_.end()) continue;
        const int wait = s->busy() ? waitMs : 0;
        guard([s, wait] { s->poll(wait); });
        // Wait once per idle phase, not once per source; an idle source listed first must not
        // use up the wait of a busy one behind it.
        if (wait > 0) waitMs = 0;
    }
}

void Player::deliverTasks() {
    // Tasks posted while delivering wait for the next idle phase.
    size_t count = tasks_.size();
    // The second test matters when a task runs the loop itself and empties the queue.
    while (count-- > 0 && !tasks_.empty()) {
        Task task = std::move(tasks_.front());
        tasks_.pop_front();
        guard(task.fn, task.origin);
    }
}

double Player::nextTimerDue() const {
    return due_.empty() ? kNever : std::get<0>(*due_.begin());
}

// Picks the earliest due timer afresh on each turn, because a callback may add or cancel others.
// The sequence numbers tell old from new: entries numbered startSeq or higher are stepped over.
void Player::fireDueTimers() {
    syncRealTime();
    // Timers set or re-armed while firing wait for the next idle phase.
    const uint64_t startSeq = timerSeq_;
    for (;;) {
        auto pick = due_.begin();
        while (pick != due_.end() && std::get<0>(*pick) <= now_ && std::get<1>(*pick) >= startSeq) ++pick;
        if (pick == due_.end() || std::get<0>(*pick) > now_) return;
        const uint32_t id = std::get<2>(*pick);
        due_.erase(pick);
        auto it = timers_.find(id);
        if (it == timers_.end()) continue;
        std::function<void()> fn;
        Timer& t = it->second;
        if (t.repeating) {
            // Missed ticks collapse into one. With due 100 and interval 40, a timer fired at 110
            // is next due at 140; fired at 250, it is next due at 290.
            t.due = std::max(t.due + t.interval, now_);
            if (t.due <= now_) t.due = now_ + t.interval;
            t.seq = timerSeq_++;
            due_.emplace(t.due, t.seq, id);
            // A copy, because the callback may cancel its own timer and the function must outlive
            // that.
            fn = t.fn;
        } else {
            fn = std::move(t.fn);
            timers_.erase(it);
        }
        guard(fn);
    }
}

// I/O comes first so that completions posted by a poll are delivered in the same phase, ahead of
// the timers.
void Player::runIdle(int ioWaitMs) {
    pollIo(ioWaitMs);
    deliverTasks();
    fireDueTimers();
}

// At 24 fps from time 0, advance(100) runs frames at about 41.7 and 83.3 ms, fires a 50 ms timer
// between them and ends at 100. A negative ms counts as 0 but still runs the idle work.
void Player::advance(double ms) {
    if (clock_ != Clock::Virtual) throw IllegalOperationError(u"advance needs the virtual clock");
    const double target = now_ + std::max(ms, 0.0);
    runIdle(0);
    for (;;) {
        const double next = std::min(nextFrameAt_, nextTimerDue());
        if (next > target) break;
        now_ = std::max(now_, next);
        if (nextFrameAt_ <= now_) {
            runFrame();
            nextFrameAt_ += frameInterval();
        }
        runIdle(0);
    }
    now_ = target;
    runIdle(0);
}

// On timeout done() is asked once more and its answer returned. The real clock also stops on
// quit().
bool Player::runUntil(const std::function<bool()>& done, double maxMs) {
    if (clock_ == Clock::Real) {
        const double end = timeMs() + maxMs;
        while (!done()) {
            if (timeMs() >= end || quit_) return done();
            stepReal(end);
        }
        return true;
    }
    const double end = now_ + maxMs;
    runIdle(0);
    while (!done()) {
        if (now_ >= end) return done();
        // Real time is given to the I/O before virtual time jumps on; otherwise virtual timeouts
        // could pass before a transfer had a chance to finish.
        if (ioBusy()) {
            pollIo(ioWaitMs_);
            deliverTasks();
            if (done()) return true;
        }
        const double next = std::min({nextFrameAt_, nextTimerDue(), end});
        now_ = std::max(now_, next);
        if (nextFrameAt_ <= now_) {
            runFrame();
            nextFrameAt_ += frameInterval();
        }
        runIdle(0);
    }
    return true;
}

void Player::stepReal(double untilMs) {
    syncRealTime();
    const double next = std::min({nextFrameAt_, nextTimerDue(), untilMs});
    // At most 50 ms, so that quit() and done() are looked at regularly; the clamp also makes an
    // infinite wait fit an int.
    const int wait = static_cast<int>(std::clamp(next - now_, 0.0, 50.0));
    // Tasks already queued must not sit through a wait.
    if (!tasks_.empty()) {
        pollIo(0);
    } else if (!io_.empty() && ioBusy()) {
        pollIo(wait);
    } else if (wait > 0) {
        pollIo(0);
        std::this_thread::sleep_for(std::chrono::milliseconds(wait));
    }
    syncRealTime();
    if (nextFrameAt_ <= now_) {
        runFrame();
        nextFrameAt_ += frameInterval();
        // A loop that fell behind skips frames instead of running them back to back.
        if (nextFrameAt_ < now_) nextFrameAt_ = now_ + frameInterval();
    }
    deliverTasks();
    fireDueTimers();
}

void Player::run() {
    if (clock_ != Clock::Real) throw IllegalOperationError(u"run needs the real clock");
    // A quit() from before this call does not count.
    quit_ = false;
    while (!quit_) stepReal(kNever);
}

}  // namespace flash
