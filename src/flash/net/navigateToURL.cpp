/*
 * Appends each navigation request to one process-wide list, which navigations() returns by
 * reference, so that view changes with later calls and empties on clearNavigations().
 */
#include "flash/net/navigateToURL.h"

#include "flash/core/Error.h"

namespace flash::net {
namespace {
std::vector<Navigation>& log() {
    static std::vector<Navigation> entries;
    return entries;
}
}  // namespace

void navigateToURL(const std::shared_ptr<URLRequest>& request, const Value& window) {
    if (!request) throw errors::nullParameter(u"request");
    log().push_back({request->url(), request->method(), window.isNullish() ? u"_blank" : window.toString()});
}

const std::vector<Navigation>& navigations() {
    return log();
}

void clearNavigations() {
    log().clear();
}

}  // namespace flash::net
