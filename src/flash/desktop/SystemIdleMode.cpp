/*
 * Makes the two mode strings readable from script as static fields of a class without a
 * constructor; NativeApplication accepts no other values.
 */
#include "flash/desktop/SystemIdleMode.h"

#include "flash/core/Registration.h"

namespace flash::desktop {
namespace {
const auto registration = Registration<SystemIdleMode>(u"flash.desktop.SystemIdleMode", u"Object")
                              .noConstructor()
                              .staticField(u"KEEP_AWAKE", &SystemIdleMode::KEEP_AWAKE)
                              .staticField(u"NORMAL", &SystemIdleMode::NORMAL);
}  // namespace
}  // namespace flash::desktop
