// UTF-8 <-> UTF-16 conversion at the I/O boundary; invalid input becomes U+FFFD, never an error.
#pragma once
#include <string>
#include <string_view>

namespace flash {

std::u16string fromUtf8(std::string_view utf8);
std::string toUtf8(std::u16string_view text);

// ASCII-only shortcut for literals and names known to be plain ASCII.
std::u16string ascii(std::string_view text);

}  // namespace flash
