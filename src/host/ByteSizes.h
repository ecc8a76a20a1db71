// The host's ways of writing byte counts in its log and menus: whole KB, tenths of MB, whole MB.
#pragma once
#include <cstdint>
#include <string>

namespace host {

// Bytes over 1024, taken up to the next whole number; a count below 0 (no data) gives 0.
int64_t kbOf(int64_t bytes);
// Bytes over 1048576 with the fraction dropped.
int64_t wholeMbOf(int64_t bytes);
// Bytes over 1048576 to the nearest tenth (halves up), a decimal point only when not whole, then " MB".
std::u16string mbText(int64_t bytes);

}  // namespace host
