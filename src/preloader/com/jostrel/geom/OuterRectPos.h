// A child's position outside-in: centred across or fixed, from three whole numbers.
#pragma once
#include <cstdint>
#include <memory>

#include "flash/core/Object.h"
#include "flash/geom/Point.h"

namespace com::jostrel::geom {

class OuterRectPos : public flash::Object {
public:
    OuterRectPos(int32_t posX, int32_t posY, int32_t lockDirection);

    // sourceH and outerH are accepted and not read.
    std::shared_ptr<flash::geom::Point> getPos(int32_t sourceW, int32_t sourceH, int32_t outerW, int32_t outerH) const;

private:
    int32_t posX_;
    int32_t posY_;
    int32_t lockDirection_;
};

}  // namespace com::jostrel::geom
