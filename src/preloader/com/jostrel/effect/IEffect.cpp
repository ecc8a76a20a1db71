/*
 * Records the effect interface under its qualified name during static initialisation.
 */
#include "com/jostrel/effect/IEffect.h"

#include "com/jostrel/ui/core/InterfaceRecord.h"

namespace com::jostrel::effect {
namespace {
const bool registered = ui::core::registerInterface(u"com.jostrel.effect.IEffect");
}
}  // namespace com::jostrel::effect
