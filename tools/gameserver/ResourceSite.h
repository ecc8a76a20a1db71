// The game's resource files as the resource server publishes them: each under its plain address
// and, named by its md5, under its version-named address ("a/b/c_<md5>.png"); a template file
// carries its own length in front. A version-named request for a version that is not the current
// one is not found, as a server that has moved on answers it.
#pragma once
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "gameserver/RouteTable.h"

namespace gameserver {

class ResourceSite {
public:
    // Serves the content at path (a request path, "/br/s1/res/ui/a.png") and at its version-named
    // path; replaces what was published there. Gives the content's md5 (lower-case hexadecimal).
    std::string publish(const std::string& path, std::string content);
    // The same with a 32-bit big-endian length in front of the content: the content's own length,
    // or `claimed` for a test that sends a wrong one. Gives the md5 of the whole answer.
    std::string publishWithLength(const std::string& path, const std::string& content,
                                  std::optional<int32_t> claimed = std::nullopt);

    // The module behind the check header that lineage B's version table lists: five bytes, the md5
    // of the module, the module. Gives that md5.
    std::string publishChecked(const std::string& path, std::string_view module);

    // One published file as the version tables describe it.
    struct Served {
        std::string path;      // request path
        std::string md5;       // of the bytes served
        size_t size = 0;       // of the bytes served
        std::string checkMd5;  // the md5 its check header carries; empty without one
    };
    // The files whose request paths begin with the prefix, by path.
    std::vector<Served> filesUnder(std::string_view prefix) const;

    // "a/b/c.png" and m -> "a/b/c_m.png"; a name without "." gets "_" and the md5 in front.
    static std::string versionedPath(std::string_view path, std::string_view md5);
    static std::string md5Of(std::string_view bytes);

    // Answers GET requests of published paths; other requests pass on.
    void addRoutes(RouteTable& routes);

private:
    bool answer(const std::string& path, std::string& body, int& status) const;

    mutable std::mutex mutex_;
    std::unordered_map<std::string, std::string> files_;      // plain path -> content
    std::unordered_map<std::string, std::string> versioned_;  // version-named path -> plain path
    std::unordered_map<std::string, std::string> checked_;    // plain path -> md5 of its check header
};

}  // namespace gameserver
