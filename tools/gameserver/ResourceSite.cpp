/*
 * Keeps published files in memory and serves them through a route fallback, so files can be added
 * after the routes are set. Publishing stores the bytes under the plain path and maps one
 * version-named path to it; a request looks for the plain path, then the current version name,
 * then an outdated one. One mutex guards the three maps, which publish changes together.
 */
#include "gameserver/ResourceSite.h"

#include <httplib.h>
#include <openssl/evp.h>

#include <algorithm>
#include <array>

#include "gameserver/Content.h"
#include "gameserver/ModuleFiles.h"

namespace gameserver {
namespace {

bool isHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

// "dir/c_<32 hex>.ext" -> "dir/c.ext", the plain path that a version-named request asks for.
std::optional<std::string> plainOf(const std::string& path) {
    // Works back from the extension, or from the end of the path if the last segment has no dot.
    // In "a/c_<32 hex>.png" the 32 places before the dot must be lower-case hex with "_" just
    // before them; those 33 characters are cut out, leaving "a/c.png".
    const size_t slash = path.rfind('/');
    const size_t dot = path.rfind('.');
    const size_t end = dot != std::string::npos && (slash == std::string::npos || dot > slash) ? dot : path.size();
    if (end < 33 || path[end - 33] != '_') return std::nullopt;
    for (size_t i = end - 32; i < end; ++i)
        if (!isHex(path[i])) return std::nullopt;
    return path.substr(0, end - 33) + path.substr(end);
}

}  // namespace

std::string ResourceSite::md5Of(std::string_view bytes) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int size = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest.data(), &size, EVP_md5(), nullptr);
    static constexpr char digits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned int i = 0; i < size; ++i) {
        // The high half of the byte comes first: 0x3F becomes "3f".
        hex.push_back(digits[digest[i] >> 4]);
        hex.push_back(digits[digest[i] & 15]);
    }
    return hex;
}

std::string ResourceSite::versionedPath(std::string_view path, std::string_view md5) {
    const size_t dot = path.rfind('.');
    if (dot == std::string_view::npos) return "_" + std::string(md5) + std::string(path);
    return std::string(path.substr(0, dot)) + "_" + std::string(md5) + std::string(path.substr(dot));
}

std::string ResourceSite::publish(const std::string& path, std::string content) {
    const std::string md5 = md5Of(content);
    std::lock_guard lock(mutex_);
    // Drops the path's earlier version names, so that requests for them reach the 404 case in
    // answer and do not get the new content.
    for (auto it = versioned_.begin(); it != versioned_.end();)
        it = it->second == path ? versioned_.erase(it) : std::next(it);
    versioned_[versionedPath(path, md5)] = path;
    files_[path] = std::move(content);
    // A plain publish takes away any check md5 from before; publishChecked therefore sets its own
    // afterwards.
    checked_.erase(path);
    return md5;
}

std::string ResourceSite::publishChecked(const std::string& path, std::string_view module) {
    const std::string md5 = md5Of(module);
    // publish locks the same non-recursive mutex, so the lock here is taken only after it returns.
    // The md5 returned is the module's, while the version name uses the md5 of the bytes with the
    // header.
    publish(path, ModuleFiles::withCheckHeader(module, md5));
    std::lock_guard lock(mutex_);
    checked_[path] = md5;
    return md5;
}

std::vector<ResourceSite::Served> ResourceSite::filesUnder(std::string_view prefix) const {
    std::vector<Served> out;
    {
        std::lock_guard lock(mutex_);
        for (const auto& [path, content] : files_) {
            if (!path.starts_with(prefix)) continue;
            const auto checked = checked_.find(path);
            out.push_back({path, md5Of(content), content.size(), checked == checked_.end() ? "" : checked->second});
        }
    }
    // The map has no order of its own; sorting makes the list repeatable.
    std::sort(out.begin(), out.end(), [](const Served& a, const Served& b) { return a.path < b.path; });
    return out;
}

std::string ResourceSite::publishWithLength(const std::string& path, const std::string& content,
                                            std::optional<int32_t> claimed) {
    // The unsigned form lets a test claim a negative length: -1 is sent as FF FF FF FF.
    const auto length = static_cast<uint32_t>(claimed.value_or(static_cast<int32_t>(content.size())));
    std::string answer;
    for (int shift = 24; shift >= 0; shift -= 8) answer.push_back(static_cast<char>((length >> shift) & 0xFF));
    answer += content;
    return publish(path, std::move(answer));
}

// True means the request is settled, be it with a body or with status 404; false lets other
// fallbacks try. The status is written only for 404, so the caller must preset 200.
bool ResourceSite::answer(const std::string& path, std::string& body, int& status) const {
    std::lock_guard lock(mutex_);
    if (const auto it = files_.find(path); it != files_.end()) {
        body = it->second;
        return true;
    }
    if (const auto it = versioned_.find(path); it != versioned_.end()) {
        // The lookup with at finds its file, because publish writes both maps under one lock and
        // files are never removed.
        body = files_.at(it->second);
        return true;
    }
    // A version of a published file that is not the current one.
    if (const auto plain = plainOf(path); plain && files_.count(*plain)) {
        status = 404;
        return true;
    }
    return false;
}

void ResourceSite::addRoutes(RouteTable& routes) {
    routes.addFallback([this](const httplib::Request& req, httplib::Response& res) {
        if (req.method != "GET" && req.method != "HEAD") return false;
        std::string body;
        int status = 200;
        if (!answer(req.path, body, status)) return false;
        res.status = status;
        if (status == 200) res.set_content(std::move(body), contentTypeFor(req.path));
        return true;
    });
}

}  // namespace gameserver
