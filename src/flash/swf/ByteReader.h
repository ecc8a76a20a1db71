// A bounded reader of movie bytes: little-endian numbers, bit fields, records; every read is checked.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "flash/swf/Records.h"

namespace flash::swf {

class ByteReader {
public:
    explicit ByteReader(std::span<const uint8_t> bytes, uint8_t version = 10) : bytes_(bytes), version_(version) {}

    size_t position() const { return pos_; }
    size_t size() const { return bytes_.size(); }
    size_t remaining() const { return bytes_.size() - pos_; }
    bool atEnd() const { return pos_ >= bytes_.size(); }
    uint8_t version() const { return version_; }

    uint8_t u8();
    uint16_t u16();
    uint32_t u32();
    int16_t s16() { return static_cast<int16_t>(u16()); }
    float f32();
    double f64();
    // The variable-length 32-bit numbers of code blocks (1 to 5 bytes).
    uint32_t encodedU32();
    // A zero-terminated text: UTF-8 from version 6 on, one byte per unit before.
    std::u16string string();
    // A text of exactly n bytes in UTF-8 (code block strings).
    std::u16string utf8(size_t n);
    std::span<const uint8_t> bytes(size_t n);
    std::span<const uint8_t> rest() { return bytes(remaining()); }
    void skip(size_t n) { bytes(n); }
    // A reader over the next n bytes, which this reader skips.
    ByteReader sub(size_t n) { return ByteReader(bytes(n), version_); }

    // Bit fields start at a byte boundary and are read high bit first.
    uint32_t ubits(unsigned n);
    int32_t sbits(unsigned n);
    void align() { bitCount_ = 0; }

    Rect rect();
    Matrix matrix();
    ColorTransform colorTransform(bool withAlpha);
    Rgba rgb();
    Rgba rgba();
    Rgba argb();

private:
    [[noreturn]] void overrun(size_t wanted) const;
    void need(size_t n) const {
        if (n > remaining()) overrun(n);
    }

    std::span<const uint8_t> bytes_;
    size_t pos_ = 0;
    uint8_t version_;
    uint8_t bitBuffer_ = 0;
    unsigned bitCount_ = 0;
};

}  // namespace flash::swf
