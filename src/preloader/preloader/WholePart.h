// The whole part of a progress figure as the launcher passes it on: toward zero, held to the
// 32-bit range, and 0 for a value that is no finite number (a download of total length 0).
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace preloader {

inline int32_t wholePart(double value) {
    if (!std::isfinite(value)) return 0;
    constexpr double low = std::numeric_limits<int32_t>::min(), high = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(std::clamp(std::trunc(value), low, high));
}

}  // namespace preloader
