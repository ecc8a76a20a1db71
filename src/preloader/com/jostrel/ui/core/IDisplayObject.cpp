/*
 * Adds a name-only record for this interface to the preloader library during static
 * initialization.
 */
#include "com/jostrel/ui/core/IDisplayObject.h"

#include "com/jostrel/ui/core/InterfaceRecord.h"

namespace com::jostrel::ui::core {
namespace {
const bool registered = registerInterface(u"com.jostrel.ui.core.IDisplayObject");
}
}  // namespace com::jostrel::ui::core
