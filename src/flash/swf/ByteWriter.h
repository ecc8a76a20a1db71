// Writes movie bytes: little-endian numbers, bit fields with the fewest bits, records.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "flash/swf/Records.h"

namespace flash::swf {

using Bytes = std::vector<uint8_t>;

class ByteWriter {
public:
    explicit ByteWriter(uint8_t version = 10) : version_(version) {}

    uint8_t version() const { return version_; }
    const Bytes& bytes() const { return out_; }
    Bytes take() { return std::move(out_); }
    size_t size() const { return out_.size(); }

    void u8(uint8_t v);
    void u16(uint16_t v);
    void u32(uint32_t v);
    void s16(int16_t v) { u16(static_cast<uint16_t>(v)); }
    void f32(float v);
    void f64(double v);
    void encodedU32(uint32_t v);
    // Zero-terminated, in the text form of the writer's version.
    void string(std::u16string_view text);
    // UTF-8 without terminator (code block strings carry their length before).
    void utf8(std::u16string_view text);
    void bytes(std::span<const uint8_t> b);

    void ubits(unsigned n, uint32_t v);
    void sbits(unsigned n, int32_t v);
    void align();

    // The fewest bits that hold a value as signed or unsigned bit field.
    static unsigned signedBits(int32_t v);
    static unsigned unsignedBits(uint32_t v);

    void rect(const Rect& r);
    void matrix(const Matrix& m);
    void colorTransform(const ColorTransform& c, bool withAlpha);
    void rgb(const Rgba& c);
    void rgba(const Rgba& c);
    void argb(const Rgba& c);

private:
    Bytes out_;
    uint8_t version_;
    uint8_t bitBuffer_ = 0;
    unsigned bitCount_ = 0;
};

}  // namespace flash::swf
