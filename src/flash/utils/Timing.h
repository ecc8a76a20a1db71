// The runtime's global timing functions: setTimeout, setInterval, their clears, and getTimer.
#pragma once
#include <cstdint>
#include <functional>

namespace flash::utils {

uint32_t setTimeout(std::function<void()> fn, double delayMs);
void clearTimeout(uint32_t id);
uint32_t setInterval(std::function<void()> fn, double delayMs);
void clearInterval(uint32_t id);
// Milliseconds since the player started.
int32_t getTimer();

}  // namespace flash::utils
