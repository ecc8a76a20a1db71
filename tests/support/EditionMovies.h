// The real preloader edition movies that the build writes into the app's install directory, found
// by the edition code each movie names; and the install directory of stand-in editions that the
// host's own tests run.
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

// The app's install directory: host.swf and game/Loading*.swf, an application root for the host.
std::filesystem::path editionsRoot();
// An application root whose game/ holds the stand-in editions, and server/module.swf, the code
// module that they load from their game directory.
std::filesystem::path standinInstallRoot();
// game/Loading.swf or game/Loading_<size>.swf of the edition; empty when the build has none.
std::filesystem::path editionMovieFile(const std::u16string& code);
std::vector<uint8_t> editionMovieBytes(const std::u16string& code);
// The server preloader size the host maps to the edition's file; none for the base file.
std::optional<uint64_t> editionServerSize(const std::u16string& code);
// The code of the edition that the host starts for a server preloader of that size; "" for none.
std::u16string editionCodeOfSize(uint64_t size);

}  // namespace testsupport
