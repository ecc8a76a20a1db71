// Locale-free case mapping of 16-bit texts, one code unit at a time, by the Unicode simple mapping.
#pragma once
#include <string>
#include <string_view>

namespace flash {

// U+0130 lower-cases to U+0069; a unit without a one-unit mapping (surrogates among them) stays.
char16_t toLowerUnit(char16_t c);
char16_t toUpperUnit(char16_t c);
std::u16string toLowerCase(std::u16string_view text);
std::u16string toUpperCase(std::u16string_view text);

}  // namespace flash
