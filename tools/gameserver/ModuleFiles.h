// The forms in which the resource server keeps the game's code modules and avatar resources: a
// module behind its check header, a module in the reordered form, and the ".bswf" avatar file of
// tagged display values followed by its embedded movie.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace gameserver {

class ModuleFiles {
public:
    // The block lengths of the reordered form; the game's module loader rebuilds with the same.
    static constexpr size_t LEADING_BLOCK = 16;
    static constexpr size_t TRAILING_BLOCK = 16;

    // Five bytes, the md5 text the version list gives for the module, then the module.
    static std::string withCheckHeader(std::string_view module, std::string_view md5);
    // A leading block, the movie from byte 3 + TRAILING_BLOCK on, then its bytes 3 up to there.
    // std::invalid_argument for a movie shorter than that offset.
    static std::string reordered(std::string_view movie);

    // The display values of one avatar; absent ones are left out of the file.
    struct AvatarHeader {
        std::optional<int8_t> sizeType;
        std::optional<std::string> standsPara, walksPara, attackPara;
        std::optional<bool> noShadow;
        std::optional<int32_t> showNamePosY, offsetY, flight;
        std::optional<int8_t> curTotalFrameX;
    };
    // The header's entries in tag order, then tag 16 with the movie's byte count and the movie.
    static std::string avatar(const AvatarHeader& header, std::string_view movie);
};

}  // namespace gameserver
