/*
 * Appends each command with its arguments to one process-wide log, which fscommands returns by
 * reference and clearFscommands empties in place.
 */
#include "flash/system/fscommand.h"

namespace flash::system {
namespace {
std::vector<std::pair<std::u16string, std::u16string>>& log() {
    static std::vector<std::pair<std::u16string, std::u16string>> entries;
    return entries;
}
}  // namespace

void fscommand(std::u16string_view command, std::u16string_view args) {
    log().emplace_back(command, args);
}

const std::vector<std::pair<std::u16string, std::u16string>>& fscommands() {
    return log();
}

void clearFscommands() {
    log().clear();
}

}  // namespace flash::system
