// Opening an address in a browser window. The app has no browser here: each request is recorded
// for the host and for tests to read.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "flash/net/URLRequest.h"

namespace flash::net {

struct Navigation {
    std::u16string url;
    std::u16string method;
    std::u16string window;  // "_self", "_blank", "_top" or a window name; null reads as "_blank"
};

// A null request is a TypeError.
void navigateToURL(const std::shared_ptr<URLRequest>& request, const Value& window = Value(null));
const std::vector<Navigation>& navigations();
void clearNavigations();

}  // namespace flash::net
