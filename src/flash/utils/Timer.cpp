/*
 * Schedules a repeating callback with the current player and turns each firing into timer events,
 * until the repeat count is reached or the timer is stopped. id_ holds the schedule's handle, 0
 * meaning none. While scheduled, a timer owned by a shared_ptr is held by its own callback, so it
 * goes on firing after its users let go of it.
 */
#include "flash/utils/Timer.h"

#include <cmath>

#include "flash/core/Error.h"
#include "flash/core/Player.h"
#include "flash/core/Registration.h"
#include "flash/events/TimerEvent.h"

namespace flash::utils {
namespace {
void checkDelay(double delay) {
    // NaN < 0 is false, so it takes the finite test to reject NaN.
    if (!std::isfinite(delay) || delay < 0)
        throw RangeError(u"Error #2066: The Timer delay specified is out of range.", 2066);
}
}  // namespace

Timer::Timer(double delay, int32_t repeatCount) : delay_(delay), repeatCount_(repeatCount) {
    checkDelay(delay);
}

Timer::~Timer() {
    // player_ is a raw pointer, so its life token is checked before it is used.
    if (id_ && !playerAlive_.expired()) player_->cancel(id_);
}

void Timer::setDelay(double delay) {
    checkDelay(delay);
    delay_ = delay;
    if (running()) {
        stop();
        start();
    }
}

void Timer::setRepeatCount(int32_t count) {
    repeatCount_ = count;
    if (repeatCount_ > 0 && currentCount_ >= repeatCount_) stop();
}

void Timer::arm() {
    Player& player = Player::current();
    player_ = &player;
    playerAlive_ = player.lifeToken();
    if (auto self = std::dynamic_pointer_cast<Timer>(weak_from_this().lock())) {
        id_ = player.schedule(delay_, [self] { self->tick(); }, true);
        return;
    }
    // A timer that no shared_ptr owns cannot be kept alive; it fires while it exists.
    std::weak_ptr<void> alive = lifeToken();
    id_ = player.schedule(delay_, [this, alive] {
        if (!alive.expired()) tick();
    }, true);
}

void Timer::start() {
    if (!running()) arm();
}

void Timer::stop() {
    if (!id_) return;
    const uint32_t id = id_;
    // Cleared before cancelling, so that a destructor running afterwards does not cancel again.
    id_ = 0;
    // Cancelling drops the player's hold on this timer: keep it alive until stop returns.
    auto keep = weak_from_this().lock();
    if (!playerAlive_.expired()) player_->cancel(id);
}

void Timer::reset() {
    stop();
    currentCount_ = 0;
}

void Timer::tick() {
    auto keep = weak_from_this().lock();  // a listener may drop the last reference
    ++currentCount_;
    const bool last = repeatCount_ > 0 && currentCount_ >= repeatCount_;
    // Stopping comes before the events, so a listener that calls start again is not undone here.
    // With a repeat count of 3, the third tick stops, then sends TIMER and TIMER_COMPLETE; a count
    // of 0 or less sets no end.
    if (last) stop();
    events::TimerEvent tickEvent(events::TimerEvent::TIMER);
    dispatchEvent(tickEvent);
    if (last) {
        events::TimerEvent done(events::TimerEvent::TIMER_COMPLETE);
        dispatchEvent(done);
    }
}

namespace {
const auto registration = Registration<Timer>(u"flash.utils.Timer", u"flash.events.EventDispatcher")
                              .constructor<double, int32_t>(0)
                              .accessor(u"delay", &Timer::delay, &Timer::setDelay)
                              .accessor(u"repeatCount", &Timer::repeatCount, &Timer::setRepeatCount)
                              .getter(u"currentCount", &Timer::currentCount)
                              .getter(u"running", &Timer::running)
                              .method(u"start", &Timer::start)
                              .method(u"stop", &Timer::stop)
                              .method(u"reset", &Timer::reset);
}  // namespace

}  // namespace flash::utils
