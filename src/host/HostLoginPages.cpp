/*
 * Maps a platform row to its login page address, decoded from UTF-8 text fixed at build time.
 */
#include "host/HostLoginPages.h"

#include "flash/core/Utf8.h"

namespace host {

std::u16string HostLoginPages::page(int row) {
    static const char* const pages[] = {VANDREL_LOGIN_PAGE_0, VANDREL_LOGIN_PAGE_1, VANDREL_LOGIN_PAGE_2,
                                        VANDREL_LOGIN_PAGE_3, VANDREL_LOGIN_PAGE_4, VANDREL_LOGIN_PAGE_5};
    // Must stay ahead of the indexing.
    if (row < 0 || row > 5) return {};
    return flash::fromUtf8(pages[row]);
}

}  // namespace host
