/*
 * Registers the eight tip direction codes as named constants of a class that cannot be
 * constructed. Codes 0 to 3 are the straight sides and 4 to 7 the corners. Each value comes from
 * the header's constant, so a lookup by name and C++ code see the same number.
 */
#include "com/jostrel/utils/Directions.h"

#include "flash/core/Registration.h"

namespace com::jostrel::utils {
namespace {
const auto registration = flash::Registration<Directions>(u"com.jostrel.utils.Directions", u"Object", "preloader")
                              .noConstructor()
                              .constant(u"DIRECTION_T", Directions::DIRECTION_T)
                              .constant(u"DIRECTION_L", Directions::DIRECTION_L)
                              .constant(u"DIRECTION_R", Directions::DIRECTION_R)
                              .constant(u"DIRECTION_B", Directions::DIRECTION_B)
                              .constant(u"DIRECTION_TL", Directions::DIRECTION_TL)
                              .constant(u"DIRECTION_TR", Directions::DIRECTION_TR)
                              .constant(u"DIRECTION_BL", Directions::DIRECTION_BL)
                              .constant(u"DIRECTION_BR", Directions::DIRECTION_BR);
}
}  // namespace com::jostrel::utils
