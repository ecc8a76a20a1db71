// One placement candidate of a tip: the shifts that keep it on the stage at a direction, or the no-fit mark.
#pragma once
#include <cstdint>

#include "flash/core/Object.h"

namespace com::jostrel::ui::vo {

class DirectionPos : public flash::Object {
public:
    // 2147483647 / 2: a side that leaves the stage where the tip is meant to stand; it outweighs
    // every real shift in the search for the least one.
    static constexpr int32_t NO_FIT = 1073741823;

    int32_t offsetX = 0;
    int32_t offsetY = 0;
    int32_t direction = 0;
};

}  // namespace com::jostrel::ui::vo
