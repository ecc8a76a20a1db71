/*
 * Exposes the two flush answers to scripts as static fields of a class that cannot be constructed;
 * the registration object does this during static initialization.
 */
#include "flash/net/SharedObjectFlushStatus.h"

#include "flash/core/Registration.h"

namespace flash::net {
namespace {
const auto registration = Registration<SharedObjectFlushStatus>(u"flash.net.SharedObjectFlushStatus", u"Object")
                              .noConstructor()
                              .staticField(u"FLUSHED", &SharedObjectFlushStatus::FLUSHED)
                              .staticField(u"PENDING", &SharedObjectFlushStatus::PENDING);
}  // namespace
}  // namespace flash::net
