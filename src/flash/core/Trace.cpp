/*
 * Keeps one process-wide debug sink in a function-local static and, while one is set, hands it an
 * owned copy of each line.
 */
#include "flash/core/Trace.h"

namespace flash {
namespace {
std::function<void(const std::u16string&)>& sink() {
    static std::function<void(const std::u16string&)> s;
    return s;
}
}  // namespace

void trace(std::u16string_view line) {
    if (const auto& s = sink()) s(std::u16string(line));
}

void setTraceSink(std::function<void(const std::u16string&)> s) {
    sink() = std::move(s);
}

}  // namespace flash
