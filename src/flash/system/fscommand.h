// A named command to the runtime's host container. Our container handles none, so each command
// is only recorded.
#pragma once
#include <string>
#include <utility>
#include <vector>

namespace flash::system {

void fscommand(std::u16string_view command, std::u16string_view args = u"");
// (command, args) pairs in the order they were sent.
const std::vector<std::pair<std::u16string, std::u16string>>& fscommands();
void clearFscommands();

}  // namespace flash::system
