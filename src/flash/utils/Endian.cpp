/*
 * Registers the byte order names with the runtime during static initialisation, as two static
 * fields on a class without a constructor.
 */
#include "flash/utils/Endian.h"

#include "flash/core/Registration.h"

namespace flash::utils {
namespace {
const auto registration = Registration<Endian>(u"flash.utils.Endian", u"Object")
                              .noConstructor()
                              .staticField(u"BIG_ENDIAN", &Endian::BIG)
                              .staticField(u"LITTLE_ENDIAN", &Endian::LITTLE);
}  // namespace
}  // namespace flash::utils
