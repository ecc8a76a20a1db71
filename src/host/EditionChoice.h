// Which preloader edition of the app's files serves a server, by the byte size of its own preloader.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace host {

struct EditionChoice {
    // The byte size of the server preloader from which the base edition was made.
    static constexpr int64_t PATCHED_FROM_LEN = 244783;
    static constexpr const char16_t* BASE_FILE = u"game/Loading.swf";

    std::u16string file;
    std::optional<std::u16string> logLine;

    // "game/Loading_<n>.swf" for a size n.
    static std::u16string editionFile(int64_t size);
    // n is the probed size, 0 when the probe failed or went unanswered. `stored` tells whether the
    // install directory holds a file.
    static EditionChoice forSize(int64_t n, const std::function<bool(const std::u16string&)>& stored);
};

}  // namespace host
