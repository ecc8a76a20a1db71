// Maps a request path onto a file under the served folder, refusing any path that could leave it.
#pragma once
#include <filesystem>
#include <optional>
#include <string_view>

namespace gameserver {

class ServedRoot {
public:
    // An empty root serves no files.
    explicit ServedRoot(const std::filesystem::path& root);

    // The path below the root that a request path names, or none when the path is refused: it
    // must begin with "/", and no segment may be empty (but the last), ".", "..", or hold '\' or NUL.
    static std::optional<std::filesystem::path> safeRelative(std::string_view requestPath);

    // The regular file at a safe relative path, or none when it is missing or (through a link)
    // outside the root.
    std::optional<std::filesystem::path> locate(const std::filesystem::path& relative) const;

private:
    std::filesystem::path root_;  // canonical, or empty
};

}  // namespace gameserver
