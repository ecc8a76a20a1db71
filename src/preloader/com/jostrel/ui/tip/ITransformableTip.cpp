/*
 * Puts the dotted name of the sized tip interface on record during static initialisation.
 */
#include "com/jostrel/ui/tip/ITransformableTip.h"

#include "com/jostrel/ui/core/InterfaceRecord.h"

namespace com::jostrel::ui::tip {
namespace {
const bool registered = core::registerInterface(u"com.jostrel.ui.tip.ITransformableTip");
}
}  // namespace com::jostrel::ui::tip
