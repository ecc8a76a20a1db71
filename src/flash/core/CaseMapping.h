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

// ASCII letters only, for names compared without regard to case (tags, schemes, fonts, modes).
inline char16_t asciiLower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }
inline char16_t asciiUpper(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; }
std::u16string asciiLowered(std::u16string_view text);
std::u16string asciiUppered(std::u16string_view text);
bool equalsIgnoringAsciiCase(std::u16string_view a, std::u16string_view b);

}  // namespace flash
