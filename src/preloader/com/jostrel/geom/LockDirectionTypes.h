// The lock modes of the layout rectangles: which of the four numbers are margins, sizes or shifts.
#pragma once
#include <cstdint>

#include "flash/core/Object.h"

namespace com::jostrel::geom {

class LockDirectionTypes final : public flash::Object {
public:
    static constexpr int32_t UNLOCK_OUTSIDE = -1;
    static constexpr int32_t UNLOCK = 0;
    static constexpr int32_t LOCK_T = 1;
    static constexpr int32_t LOCK_L = 2;
    static constexpr int32_t LOCK_R = 3;
    static constexpr int32_t LOCK_B = 4;
    static constexpr int32_t LOCK_TL = 5;
    static constexpr int32_t LOCK_TR = 6;
    static constexpr int32_t NO_SCALE_T = 9;
    static constexpr int32_t NO_SCALE_B = 10;
    static constexpr int32_t NO_SCALE_L = 11;
    static constexpr int32_t NO_SCALE_R = 12;
    static constexpr int32_t NO_SCALE_TL = 13;
    static constexpr int32_t NO_SCALE_TR = 14;
    static constexpr int32_t NO_SCALE_BL = 15;
    static constexpr int32_t NO_SCALE_BR = 16;
    static constexpr int32_t NO_SCALE_C = 17;
    static constexpr int32_t LOCK_OUTER_DOWN = 18;
    static constexpr int32_t NO_SCALE_TL2 = 19;  // not in every edition: see the framework profile
};

}  // namespace com::jostrel::geom
