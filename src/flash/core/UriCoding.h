// The runtime's global URI and escape codings of 16-bit texts.
#pragma once
#include <string>
#include <string_view>

namespace flash {

// UTF-8 percent-encoding. A lone surrogate -> URIError. encodeURI keeps the characters that
// structure an address (; / ? : @ & = + $ , #) as they are.
std::u16string encodeURIComponent(std::u16string_view text);
std::u16string encodeURI(std::u16string_view text);
// A bad escape or invalid UTF-8 behind the escapes -> URIError. decodeURI leaves the escapes of
// the address-structuring characters as they are.
std::u16string decodeURIComponent(std::u16string_view text);
std::u16string decodeURI(std::u16string_view text);

// One byte as "%XX", upper-case hex digits.
void appendPercentEscape(std::u16string& out, unsigned char byte);

// %XX for units below 256, %uXXXX above; letters, digits and @-_.*+/ stay.
std::u16string escape(std::u16string_view text);
// Reads %XX and %uXXXX; anything that is not a whole escape stays as written.
std::u16string unescape(std::u16string_view text);

}  // namespace flash
