/*
 * Registers the interface's script name, by a static initialiser at program start.
 */
#include "com/jostrel/instance/IManualSize.h"

#include "com/jostrel/ui/core/InterfaceRecord.h"

namespace com::jostrel::instance {
namespace {
const bool registered = ui::core::registerInterface(u"com.jostrel.instance.IManualSize");
}
}  // namespace com::jostrel::instance
