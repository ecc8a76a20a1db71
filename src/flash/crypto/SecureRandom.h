// Random bytes and numbers from the system's cryptographic generator.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace flash::crypto {

class SecureRandom {
public:
    static std::vector<uint8_t> bytes(size_t count);
    // A number in [0, 1) with 53 random bits.
    static double number();
};

}  // namespace flash::crypto
