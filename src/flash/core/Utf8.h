// UTF-8 <-> UTF-16 conversion at the I/O boundary; invalid input becomes U+FFFD, never an error.
#pragma once
#include <string>
#include <string_view>

namespace flash {

std::u16string fromUtf8(std::string_view utf8);
std::string toUtf8(std::u16string_view text);

// ASCII-only shortcut for literals and names known to be plain ASCII.
std::u16string ascii(std::string_view text);

// UTF-16 surrogates: texts count 16-bit units, fonts and encoders want code points.
inline bool isHighSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
inline bool isLowSurrogate(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }
inline bool isSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }
// The code point that starts at unit i: a whole pair counts as one, a lone surrogate stands for itself.
char32_t codePointAt(std::u16string_view text, size_t i);
// Appends a code point (not a surrogate) as one unit or as a pair.
void appendCodePoint(std::u16string& out, char32_t cp);
// Appends the UTF-8 bytes of a code point (not a surrogate).
void appendUtf8(std::string& out, char32_t cp);

}  // namespace flash
