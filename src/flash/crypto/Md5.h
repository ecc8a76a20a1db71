// MD5 digests (RFC 1321) as lower-case hexadecimal text.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace flash::crypto {

class Md5 {
public:
    static std::array<uint8_t, 16> digest(std::span<const uint8_t> bytes);
    // 32 lower-case hexadecimal digits.
    static std::u16string hex(std::span<const uint8_t> bytes);
    // The digest of the text's UTF-8 bytes.
    static std::u16string hexOfText(std::u16string_view text);
};

}  // namespace flash::crypto
