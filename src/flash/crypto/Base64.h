// Base64 (RFC 4648, standard alphabet, "=" padding, no line breaks).
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace flash::crypto {

class Base64 {
public:
    static std::u16string encode(std::span<const uint8_t> bytes);
    // Line breaks and blanks between groups are skipped and the padding may be left out; any other
    // character outside the alphabet, or a misplaced "=", is an ArgumentError.
    static std::vector<uint8_t> decode(std::u16string_view text);
};

}  // namespace flash::crypto
