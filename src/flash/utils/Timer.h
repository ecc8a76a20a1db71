// A repeating timer on the player's clock: "timer" every delay ms, "timerComplete" after repeatCount.
#pragma once
#include <cstdint>
#include <memory>

#include "flash/events/EventDispatcher.h"

namespace flash {
class Player;
}

namespace flash::utils {

class Timer : public events::EventDispatcher {
public:
    // delay < 0 or not finite -> RangeError, as in the runtime.
    explicit Timer(double delay = 1000, int32_t repeatCount = 0);
    ~Timer() override;

    double delay() const { return delay_; }
    void setDelay(double delay);
    int32_t repeatCount() const { return repeatCount_; }
    void setRepeatCount(int32_t count);
    int32_t currentCount() const { return currentCount_; }
    // A timer of a player that has gone runs no more.
    bool running() const { return id_ != 0 && !playerAlive_.expired(); }

    // A running timer is kept alive by the player until it stops, as in the runtime: a timer
    // that nothing else refers to still fires.
    void start();
    void stop();
    void reset();

private:
    void tick();
    void arm();

    double delay_;
    int32_t repeatCount_;
    int32_t currentCount_ = 0;
    uint32_t id_ = 0;
    Player* player_ = nullptr;
    std::weak_ptr<void> playerAlive_;
};

}  // namespace flash::utils
