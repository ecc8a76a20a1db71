// The login page addresses of the six platforms, as the build set them.
#pragma once
#include <string>

namespace host {

struct HostLoginPages {
    // Row 0 to 5 of the platform table; the empty text for any other row.
    static std::u16string page(int row);
};

}  // namespace host
