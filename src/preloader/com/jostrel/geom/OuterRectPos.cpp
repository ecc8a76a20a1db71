/*
 * Places a child in an outer box from an offset and a lock mode. Two modes are handled, and any
 * other puts the child at the origin.
 */
#include "com/jostrel/geom/OuterRectPos.h"

#include "com/jostrel/geom/LockDirectionTypes.h"
#include "flash/core/Registration.h"

namespace com::jostrel::geom {

OuterRectPos::OuterRectPos(int32_t posX, int32_t posY, int32_t lockDirection)
    : posX_(posX), posY_(posY), lockDirection_(lockDirection) {}

std::shared_ptr<flash::geom::Point> OuterRectPos::getPos(int32_t sourceW, int32_t, int32_t outerW, int32_t) const {
    switch (lockDirection_) {
        case LockDirectionTypes::LOCK_T:
            // Widening outerW first keeps the subtraction from overflowing and keeps the half: a
            // child 31 wide in 100 with posX 4 lands at x 38.5.
            return flash::create<flash::geom::Point>((static_cast<double>(outerW) - sourceW) / 2 + posX_, posY_);
        case LockDirectionTypes::LOCK_TL: return flash::create<flash::geom::Point>(posX_, posY_);
        default: return flash::create<flash::geom::Point>(0, 0);
    }
}

namespace {
const auto registration = flash::Registration<OuterRectPos>(u"com.jostrel.geom.OuterRectPos", u"Object", "preloader")
                              .constructor<int32_t, int32_t, int32_t>()
                              .method(u"getPos", &OuterRectPos::getPos);
}
}  // namespace com::jostrel::geom
