/*
 * Registers the tip placement record as a plain Object class during static initialisation, so its
 * two offsets and its direction can be reached by name.
 */
#include "com/jostrel/ui/vo/DirectionPos.h"

#include "flash/core/Registration.h"

namespace com::jostrel::ui::vo {
namespace {
const auto registration = flash::Registration<DirectionPos>(u"com.jostrel.ui.vo.DirectionPos", u"Object", "preloader")
                              .field(u"offsetX", &DirectionPos::offsetX)
                              .field(u"offsetY", &DirectionPos::offsetY)
                              .field(u"direction", &DirectionPos::direction);
}
}  // namespace com::jostrel::ui::vo
