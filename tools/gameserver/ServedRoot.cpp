/*
 * Turns a request path into a file below one folder in two steps. safeRelative() checks the text
 * alone and builds a relative path; locate() then resolves that path on disk and checks where it
 * really ends up. Both are needed, because the text check cannot see symbolic links.
 */
#include "gameserver/ServedRoot.h"

#include <algorithm>
#include <system_error>

namespace gameserver {

namespace fs = std::filesystem;

ServedRoot::ServedRoot(const fs::path& root) {
    if (root.empty()) return;
    std::error_code ec;
    // Canonical form needs an existing path, so a missing folder ends as an empty root and serves
    // nothing. locate() relies on this form for its comparison.
    root_ = fs::canonical(root, ec);
    if (ec) root_.clear();
}

std::optional<fs::path> ServedRoot::safeRelative(std::string_view requestPath) {
    if (requestPath.empty() || requestPath.front() != '/') return std::nullopt;
    fs::path out;
    std::string_view rest = requestPath.substr(1);
    while (true) {
        const size_t slash = rest.find('/');
        const std::string_view segment = rest.substr(0, slash);
        const bool last = slash == std::string_view::npos;
        if (segment.empty()) {
            if (!last) return std::nullopt;  // "//" would make the rest an absolute path
            // Only a trailing slash gets here: "/a/" gives the same path as "/a", and "/" gives an
            // empty path, which locate() refuses.
            break;
        }
        if (segment == "." || segment == "..") return std::nullopt;
        if (segment.find('\\') != std::string_view::npos || segment.find('\0') != std::string_view::npos)
            return std::nullopt;
        out /= fs::path(segment);
        if (last) break;
        rest = rest.substr(slash + 1);
    }
    return out;
}

std::optional<fs::path> ServedRoot::locate(const fs::path& relative) const {
    if (root_.empty() || relative.empty()) return std::nullopt;
    std::error_code ec;
    // Resolves links and fails for a missing file, so the checks below see the real location.
    const fs::path real = fs::canonical(root_ / relative, ec);
    if (ec || !fs::is_regular_file(real, ec)) return std::nullopt;
    // A link inside the folder may point anywhere; only what really lies below the root is served.
    const auto [rootEnd, _] = std::mismatch(root_.begin(), root_.end(), real.begin(), real.end());
    // The comparison goes by whole path components, so with the root "/srv/www" a file under
    // "/srv/www2" does not pass, as it would with a plain string prefix.
    if (rootEnd != root_.end()) return std::nullopt;
    return real;
}

}  // namespace gameserver
