/*
 * Turns four whole numbers and a lock mode into a rectangle inside or around an outer box. The
 * constructor settles which mode applies, innerRect does that mode's arithmetic, and getInnerRect
 * wraps the result for script. The registration handles the three-number form at the script
 * boundary, where the count of arguments is still known.
 */
#include "com/jostrel/geom/InnerRectangle.h"

#include <cstdlib>

#include "com/jostrel/geom/LockDirectionTypes.h"
#include "edition/RunningPreloader.h"
#include "flash/core/Registration.h"

namespace com::jostrel::geom {

InnerRectangle::InnerRectangle(int32_t para1, int32_t para2, int32_t para3, int32_t para4, int32_t lockDirection)
    : lockDirection(lockDirection), para1(para1), para2(para2), para3(para3), para4(para4) {
    // The numbers (5, 6, 19) become mode 19 while para3 stays 19 and para4 stays -9999.
    // NO_SCALE_TL2 reads only para1 and para2, so it gives x 5, y 6 and no size.
    if (edition::current().framework.innerRectangleThreeItemForm && para4 == NO_PARA4 && lockDirection == 0)
        this->lockDirection = para3;
}

// A null argument is unequal. The raw numbers are compared, not the resulting boxes, so two modes
// that happen to give the same box still differ.
bool InnerRectangle::equals(const std::shared_ptr<InnerRectangle>& o) const {
    return o && o->para1 == para1 && o->para2 == para2 && o->para3 == para3 && o->para4 == para4 &&
           o->lockDirection == lockDirection;
}

flash::geom::Rect InnerRectangle::innerRect(int32_t outerWidth, int32_t outerHeight) const {
    using L = LockDirectionTypes;
    // Doubles keep the halves when centring and keep sums of large numbers from overflowing 32
    // bits.
    const double W = outerWidth, H = outerHeight;
    const double p1 = para1, p2 = para2, p3 = para3, p4 = para4;
    switch (lockDirection) {
        // Margins go outwards in the order left, right, top, bottom: 2, 3, 4, 5 around 100 by 50
        // gives x -2, y -4, width 105, height 59.
        case L::UNLOCK_OUTSIDE: return {-p1, -p3, W + p1 + p2, H + p3 + p4};
        case L::UNLOCK: return {p1, p3, W - p1 - p2, H - p3 - p4};
        case L::LOCK_T: return {p1, p3, W - p1 - p2, p4};
        case L::LOCK_L: return {p1, p3, p2, H - p3 - p4};
        // Here p1 is the width and p2 the right margin: 30 and 10 in a width of 100 give x 60.
        case L::LOCK_R: return {W - p1 - p2, p3, p1, H - p3 - p4};
        case L::LOCK_B: return {p1, H - p3 - p4, W - p1 - p2, p3};
        case L::LOCK_TL: return {p1, p2, W - p3, H - p4};
        // Centred across, then shifted by p4: a width of 40 in 100 with a shift of 5 gives x 35.
        case L::NO_SCALE_T: return {(W - p1) / 2 + p4, p3, p1, p2};
        case L::NO_SCALE_B: return {(W - p1) / 2 + p3, H - p4 - p2, p1, p2};
        case L::NO_SCALE_L: return {p1, (H - p4) / 2 + p2, p3, p4};
        // The vertical centring subtracts p3 (the width), as the style documents expect.
        case L::NO_SCALE_R: return {W - p2 - p3, (H - p3) / 2 + p1, p3, p4};
        case L::NO_SCALE_TL: return {p1, p3, p2, p4};
        case L::NO_SCALE_TR: return {W - p1 - p2, p3, p1, p4};
        case L::NO_SCALE_BL: return {p1, H - p4 - p3, p2, p3};
        case L::NO_SCALE_BR: return {W - p1 - p2, H - p4 - p3, p1, p3};
        case L::NO_SCALE_C: return {(W - p2) / 2 + p1, (H - p4) / 2 + p3, p2, p4};
        case L::LOCK_OUTER_DOWN: return {p1, p2, W - p3, std::abs(p4)};
        case L::NO_SCALE_TL2:
            if (edition::current().framework.lockModeNoScaleTL2) return {p1, p2, 0, 0};
            return {};
        default: return {};
    }
}

std::shared_ptr<flash::geom::Rectangle> InnerRectangle::getInnerRect(int32_t outerWidth, int32_t outerHeight) const {
    return flash::create<flash::geom::Rectangle>(innerRect(outerWidth, outerHeight));
}

namespace {

const auto registration =
    flash::Registration<InnerRectangle>(u"com.jostrel.geom.InnerRectangle", u"Object", "preloader")
        // Older editions have no three-number form: their fourth number is required.
        .rawConstructor(3, 5,
                        [](std::span<const flash::Value> args, const flash::ClassInfo* as) {
                            if (args.size() < 4 && !edition::current().framework.innerRectangleThreeItemForm)
                                throw flash::errors::argumentCount(u"com.jostrel.geom.InnerRectangle()", 4, args.size());
                            // A missing fourth number becomes NO_PARA4 and a missing fifth becomes
                            // 0, the pair by which the constructor knows the three-number form.
                            auto arg = [&](size_t i, int32_t fallback) { return i < args.size() ? args[i].toInt32() : fallback; };
                            return flash::createAs<InnerRectangle>(as, arg(0, 0), arg(1, 0), arg(2, 0),
                                                                   arg(3, InnerRectangle::NO_PARA4), arg(4, 0));
                        })
        .field(u"lockDirection", &InnerRectangle::lockDirection)
        .field(u"para1", &InnerRectangle::para1)
        .field(u"para2", &InnerRectangle::para2)
        .field(u"para3", &InnerRectangle::para3)
        .field(u"para4", &InnerRectangle::para4)
        .method(u"equals", &InnerRectangle::equals)
        .method(u"getInnerRect", &InnerRectangle::getInnerRect);

}  // namespace
}  // namespace com::jostrel::geom
