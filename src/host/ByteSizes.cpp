#include "host/ByteSizes.h"

#include "flash/core/NumberText.h"

namespace host {

int64_t kbOf(int64_t bytes) {
    if (bytes <= 0) return 0;
    return (bytes + 1023) / 1024;
}

int64_t wholeMbOf(int64_t bytes) { return bytes <= 0 ? 0 : bytes / 1048576; }

std::u16string mbText(int64_t bytes) {
    if (bytes < 0) bytes = 0;
    // Tenths in whole numbers, so that halves round up without floating-point drift.
    const int64_t tenths = (bytes * 10 + 524288) / 1048576;
    std::u16string text = flash::intToString(tenths / 10);
    if (tenths % 10 != 0) text += u"." + flash::intToString(tenths % 10);
    return text + u" MB";
}

}  // namespace host
