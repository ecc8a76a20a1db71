/*
 * Publishes the lock-mode numbers to script. All but one are plain constants; NO_SCALE_TL2 goes
 * through an accessor, because whether it exists depends on the running edition.
 */
#include "com/jostrel/geom/LockDirectionTypes.h"

#include "edition/RunningPreloader.h"
#include "flash/core/Registration.h"

namespace com::jostrel::geom {
namespace {
using L = LockDirectionTypes;

// Editions without mode 19 have no such constant: reading it gives undefined.
flash::Value noScaleTL2() {
    // The edition is asked at each read, not when the registration is built, since that happens
    // during static initialisation. InnerRectangle::innerRect tests the same flag for mode 19, so
    // script and layout agree on whether the mode exists.
    return edition::current().framework.lockModeNoScaleTL2 ? flash::Value(L::NO_SCALE_TL2) : flash::Value();
}

// The values are taken from the class's own constants, so a number changed there changes alike for
// script and for the switches in the layout classes.
const auto registration = flash::Registration<L>(u"com.jostrel.geom.LockDirectionTypes", u"Object", "preloader")
                              .constant(u"UNLOCK_OUTSIDE", L::UNLOCK_OUTSIDE)
                              .constant(u"UNLOCK", L::UNLOCK)
                              .constant(u"LOCK_T", L::LOCK_T)
                              .constant(u"LOCK_L", L::LOCK_L)
                              .constant(u"LOCK_R", L::LOCK_R)
                              .constant(u"LOCK_B", L::LOCK_B)
                              .constant(u"LOCK_TL", L::LOCK_TL)
                              .constant(u"LOCK_TR", L::LOCK_TR)
                              .constant(u"NO_SCALE_T", L::NO_SCALE_T)
                              .constant(u"NO_SCALE_B", L::NO_SCALE_B)
                              .constant(u"NO_SCALE_L", L::NO_SCALE_L)
                              .constant(u"NO_SCALE_R", L::NO_SCALE_R)
                              .constant(u"NO_SCALE_TL", L::NO_SCALE_TL)
                              .constant(u"NO_SCALE_TR", L::NO_SCALE_TR)
                              .constant(u"NO_SCALE_BL", L::NO_SCALE_BL)
                              .constant(u"NO_SCALE_BR", L::NO_SCALE_BR)
                              .constant(u"NO_SCALE_C", L::NO_SCALE_C)
                              .constant(u"LOCK_OUTER_DOWN", L::LOCK_OUTER_DOWN)
                              .staticAccessor(u"NO_SCALE_TL2", &noScaleTL2);
}  // namespace
}  // namespace com::jostrel::geom
