/*
 * Finds preloader movies by the edition code stored inside them, not by file name. One lookup
 * walks the game directory and parses .swf files until one carries the code; the reverse one
 * builds the file name from a size and reads the code out of that movie. Nothing is cached, so
 * each call reads the disk again.
 */
#include "support/EditionMovies.h"

#include <fstream>
#include <iterator>

#include "flash/swf/MovieDefinition.h"

namespace testsupport {
namespace {

std::vector<uint8_t> readAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A movie that cannot be parsed or lacks pool string 1 gives "", so one bad file does not end the
// directory walk.
std::u16string codeOf(const std::filesystem::path& path) {
    try {
        const auto movie = flash::swf::MovieDefinition::read(readAll(path));
        if (const auto* code = movie->poolString(1)) return *code;
    } catch (const std::exception&) {
    }
    return u"";
}

}  // namespace

std::filesystem::path editionsRoot() {
    return std::filesystem::path(VANDREL_BINARY_DIR) / "apps" / "vandrel" / "install";
}

std::filesystem::path standinInstallRoot() {
    return std::filesystem::path(VANDREL_BINARY_DIR) / "apps" / "vandrel" / "standin-install";
}

std::filesystem::path editionMovieFile(const std::u16string& code) {
    // With an error code, a missing game directory gives an empty range instead of an exception.
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(editionsRoot() / "game", ec))
        if (e.path().extension() == ".swf" && codeOf(e.path()) == code) return e.path();
    return {};
}

std::vector<uint8_t> editionMovieBytes(const std::u16string& code) {
    const auto file = editionMovieFile(code);
    return file.empty() ? std::vector<uint8_t>() : readAll(file);
}

std::optional<uint64_t> editionServerSize(const std::u16string& code) {
    const std::string name = editionMovieFile(code).stem().string();
    const std::string prefix = "Loading_";
    // Searching at position 0 only tests the prefix: "Loading_1234" goes on to give 1234, while
    // "Loading" and the empty stem of an edition not found give none.
    if (name.rfind(prefix, 0) != 0) return std::nullopt;
    return std::stoull(name.substr(prefix.size()));
}

std::u16string editionCodeOfSize(uint64_t size) {
    return codeOf(editionsRoot() / "game" / ("Loading_" + std::to_string(size) + ".swf"));
}

}  // namespace testsupport
