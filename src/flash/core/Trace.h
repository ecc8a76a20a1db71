// The runtime's debug output: lines that a shipped player drops and a debugging one shows.
#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace flash {

// Hands the line to the debug sink; without a sink the line goes nowhere.
void trace(std::u16string_view line);
// Tests and the app's debug builds collect the lines; none drops them again.
void setTraceSink(std::function<void(const std::u16string&)> sink);

}  // namespace flash
