/*
 * Registers the resource record during static initialisation, so its md5 and size can be reached
 * by name.
 */
#include "com/jostrel/ui/vo/FileVo.h"

#include "flash/core/Registration.h"

namespace com::jostrel::ui::vo {
namespace {
const auto registration = flash::Registration<FileVo>(u"com.jostrel.ui.vo.FileVo", u"Object", "preloader")
                              .field(u"md5", &FileVo::md5)
                              .field(u"size", &FileVo::size);
}
}  // namespace com::jostrel::ui::vo
