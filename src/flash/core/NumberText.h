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

// The runtime's global parseInt: leading white space and a sign skipped, "0x" means 16 when the
// radix is 0 or 16, then the longest run of digits of the radix; NaN when there is none or the
// radix is outside 2..36 (0 stands for 10).
double parseInt(std::u16string_view text, int32_t radix = 0);
// The runtime's global parseFloat: the longest decimal literal (or "Infinity") after leading
// white space; NaN when there is none. Hexadecimal is not read ("0x1F" gives 0).
double parseFloat(std::u16string_view text);

int32_t toInt32(double value);
uint32_t toUint32(double value);

// The runtime's white space for trimming and number parsing (ECMA-262 WhiteSpace and LineTerminator).
bool isWhiteSpace(char16_t c);

// The value of a hexadecimal digit of either case, -1 for any other character.
int hexDigitValue(char16_t c);

}  // namespace flash
