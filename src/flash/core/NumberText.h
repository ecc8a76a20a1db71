// The runtime's conversions between numbers and texts (ToNumber, ToInt32, ToUint32, Number to text).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace flash {

// ToNumber of a text: decimal with sign, fraction and exponent, "0x" hex, "Infinity", surrounding
// white space ignored, "" -> 0, anything else NaN.
double stringToNumber(std::u16string_view text);

// Number to text exactly as the runtime prints it: shortest round trip, "1e+21", "NaN", "Infinity".
std::u16string numberToString(double value);
std::u16string intToString(int64_t value);

int32_t toInt32(double value);
uint32_t toUint32(double value);

// The runtime's white space for trimming and number parsing (ECMA-262 WhiteSpace and LineTerminator).
bool isWhiteSpace(char16_t c);

}  // namespace flash
