// The real preloader edition movies that the build writes beside a copy of the host's movie, found
// by the edition code each movie names.
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

// The folder with host.swf and game/Loading*.swf, an application root for the host.
std::filesystem::path editionsRoot();
// game/Loading.swf or game/Loading_<size>.swf of the edition; empty when the build has none.
std::filesystem::path editionMovieFile(const std::u16string& code);
std::vector<uint8_t> editionMovieBytes(const std::u16string& code);
// The server preloader size the host maps to the edition's file; none for the base file.
std::optional<uint64_t> editionServerSize(const std::u16string& code);

}  // namespace testsupport
