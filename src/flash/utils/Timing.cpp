/*
 * Hands timeouts, intervals and clock reads to the current player; clearing an id does nothing
 * when there is no player, and both kinds of id are cancelled the same way.
 */
#include "flash/utils/Timing.h"

#include "flash/core/Player.h"

namespace flash::utils {

uint32_t setTimeout(std::function<void()> fn, double delayMs) {
    return Player::current().schedule(delayMs, std::move(fn), false);
}

void clearTimeout(uint32_t id) {
    if (auto* p = Player::currentOrNull()) p->cancel(id);
}

uint32_t setInterval(std::function<void()> fn, double delayMs) {
    return Player::current().schedule(delayMs, std::move(fn), true);
}

void clearInterval(uint32_t id) {
    clearTimeout(id);
}

int32_t getTimer() {
    return static_cast<int32_t>(Player::current().timeMs());
}

}  // namespace flash::utils
