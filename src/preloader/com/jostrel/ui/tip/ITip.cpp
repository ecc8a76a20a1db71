/*
 * Puts the tip interface's dotted name on record during static initialisation.
 */
#include "com/jostrel/ui/tip/ITip.h"

#include "com/jostrel/ui/core/InterfaceRecord.h"

namespace com::jostrel::ui::tip {
namespace {
const bool registered = core::registerInterface(u"com.jostrel.ui.tip.ITip");
}
}  // namespace com::jostrel::ui::tip
