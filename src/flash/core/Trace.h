// The runtime's debug output: lines that a shipped app does not show, unless a host or a test
// installs a sink for them.
#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace flash {

using TraceSink = std::function<void(std::u16string_view line)>;

// One line of debug output; dropped while no sink is installed.
void trace(std::u16string_view line);
// Installs the sink (none drops the lines again) and gives back the one it replaces.
TraceSink setTraceSink(TraceSink sink);

}  // namespace flash
