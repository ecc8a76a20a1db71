// The direction codes of tip placement: where a placed tip stands beside its target.
#pragma once
#include <cstdint>

#include "flash/core/Object.h"

namespace com::jostrel::utils {

class Directions final : public flash::Object {
public:
    static constexpr int32_t DIRECTION_T = 0;   // above, centred horizontally
    static constexpr int32_t DIRECTION_L = 1;   // left, centred vertically
    static constexpr int32_t DIRECTION_R = 2;   // right, centred vertically
    static constexpr int32_t DIRECTION_B = 3;   // below, centred horizontally
    static constexpr int32_t DIRECTION_TL = 4;  // above and to the left
    static constexpr int32_t DIRECTION_TR = 5;  // above and to the right
    static constexpr int32_t DIRECTION_BL = 6;  // below and to the left
    static constexpr int32_t DIRECTION_BR = 7;  // below and to the right
};

}  // namespace com::jostrel::utils
