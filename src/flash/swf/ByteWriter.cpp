/*
 * Encodes numbers, texts, bit fields and small records into a growing buffer, in the layouts
 * ByteReader decodes. Bits gather in a pending byte that is appended once it has eight; byte-wise
 * writes first pad and flush it through align(). A caller that ends with ubits or sbits must
 * therefore align before taking the bytes. Records work out their field widths from the values,
 * then write the width ahead of the fields.
 */
#include "flash/swf/ByteWriter.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

#include "flash/core/Utf8.h"
#include "flash/swf/FormatError.h"

namespace flash::swf {

void ByteWriter::u8(uint8_t v) {
    align();
    out_.push_back(v);
}

void ByteWriter::u16(uint16_t v) {
    align();
    out_.push_back(uint8_t(v));
    out_.push_back(uint8_t(v >> 8));
}

void ByteWriter::u32(uint32_t v) {
    align();
    for (int i = 0; i < 4; ++i) out_.push_back(uint8_t(v >> (8 * i)));
}

void ByteWriter::f32(float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    u32(bits);
}

void ByteWriter::f64(double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    u32(uint32_t(bits));
    u32(uint32_t(bits >> 32));
}

void ByteWriter::encodedU32(uint32_t v) {
    align();
    // The body runs before the test, so 0 still writes one byte. 200 writes C8 (low seven bits 48
    // plus the continue bit), then 01.
    do {
        uint8_t b = v & 0x7F;
        v >>= 7;
        if (v) b |= 0x80;
        out_.push_back(b);
    } while (v);
}

void ByteWriter::string(std::u16string_view text) {
    align();
    if (version_ >= 6) {
        utf8(text);
    } else {
        // Before version 6 a unit has one byte; units above 0xFF can't be held and become '?'.
        for (char16_t c : text) out_.push_back(c < 0x100 ? uint8_t(c) : uint8_t('?'));
    }
    out_.push_back(0);
}

void ByteWriter::utf8(std::u16string_view text) {
    align();
    const std::string s = toUtf8(text);
    out_.insert(out_.end(), s.begin(), s.end());
}

void ByteWriter::bytes(std::span<const uint8_t> b) {
    align();
    out_.insert(out_.end(), b.begin(), b.end());
}

// Writes the low n bits of v, highest first, and ignores the bits above them; n = 0 writes
// nothing.
void ByteWriter::ubits(unsigned n, uint32_t v) {
    for (unsigned i = n; i-- > 0;) {
        bitBuffer_ = uint8_t(bitBuffer_ << 1 | ((v >> i) & 1u));
        if (++bitCount_ == 8) {
            out_.push_back(bitBuffer_);
            bitBuffer_ = 0;
            bitCount_ = 0;
        }
    }
}

// The low n bits of the two's complement form suffice if n is at least signedBits(v): -3 in five
// bits is 11101, which ByteReader::sbits turns back into -3.
void ByteWriter::sbits(unsigned n, int32_t v) {
    ubits(n, static_cast<uint32_t>(v));
}

void ByteWriter::align() {
    if (bitCount_ == 0) return;
    // Pending bits move to the top of the byte and zeros fill the rest: 101 becomes 10100000. With
    // nothing pending, no byte is added.
    out_.push_back(uint8_t(bitBuffer_ << (8 - bitCount_)));
    bitBuffer_ = 0;
    bitCount_ = 0;
}

unsigned ByteWriter::signedBits(int32_t v) {
    // One sign bit plus the magnitude bits of v (or of ~v for negatives).
    const uint32_t m = v < 0 ? ~static_cast<uint32_t>(v) : static_cast<uint32_t>(v);
    // 5 needs 3 + 1 = 4 bits; -8 gives m = 7 and also needs 4.
    return m == 0 ? 1 : unsignedBits(m) + 1;
}

unsigned ByteWriter::unsignedBits(uint32_t v) {
    unsigned n = 0;
    while (v) ++n, v >>= 1;
    return n;
}

namespace {
// The widest field that a record's bit count can announce: 5 bits give 31, 4 bits give 15.
unsigned bitsForAll(std::initializer_list<int32_t> values, unsigned limit = 31) {
    unsigned n = 0;
    for (int32_t v : values) n = std::max(n, ByteWriter::signedBits(v));
    // Throwing here keeps a too wide value from being cut silently: 31 bits reach from -2^30 to
    // 2^30 - 1, and 15 bits from -16384 to 16383.
    if (n > limit) throw FormatError(u"a value is too large for its bit field");
    return n;
}
}  // namespace

void ByteWriter::rect(const Rect& r) {
    align();
    // One width serves all four edges, so the largest decides: with edges 0, 100, 0, 50 it is 8,
    // and 5 + 4 * 8 = 37 bits fill five bytes.
    const unsigned n = bitsForAll({r.xMin, r.xMax, r.yMin, r.yMax});
    ubits(5, n);
    sbits(n, r.xMin);
    sbits(n, r.xMax);
    sbits(n, r.yMin);
    sbits(n, r.yMax);
    align();
}

void ByteWriter::matrix(const Matrix& m) {
    align();
    const bool hasScale = m.scaleX != kFixedOne || m.scaleY != kFixedOne;
    ubits(1, hasScale);
    if (hasScale) {
        const unsigned n = bitsForAll({m.scaleX, m.scaleY});
        ubits(5, n);
        sbits(n, m.scaleX);
        sbits(n, m.scaleY);
    }
    const bool hasRotate = m.rotateSkew0 != 0 || m.rotateSkew1 != 0;
    ubits(1, hasRotate);
    if (hasRotate) {
        const unsigned n = bitsForAll({m.rotateSkew0, m.rotateSkew1});
        ubits(5, n);
        sbits(n, m.rotateSkew0);
        sbits(n, m.rotateSkew1);
    }
    const bool noTranslate = m.translateX == 0 && m.translateY == 0;
    // Zero needs its own case, since signedBits(0) is 1. A matrix with default scale, no rotation
    // and no translation thus takes 1 + 1 + 5 bits, one byte.
    const unsigned n = noTranslate ? 0 : bitsForAll({m.translateX, m.translateY});
    ubits(5, n);
    sbits(n, m.translateX);
    sbits(n, m.translateY);
    align();
}

void ByteWriter::colorTransform(const ColorTransform& c, bool withAlpha) {
    align();
    const bool hasMult = c.redMult != kFixed8One || c.greenMult != kFixed8One || c.blueMult != kFixed8One ||
                         (withAlpha && c.alphaMult != kFixed8One);
    const bool hasAdd = c.redAdd != 0 || c.greenAdd != 0 || c.blueAdd != 0 || (withAlpha && c.alphaAdd != 0);
    unsigned n = 0;
    // Both groups share the wider of their widths, found before any bit is written. An omitted
    // alpha counts as 0, so it can't widen the fields.
    if (hasMult) n = std::max(n, bitsForAll({c.redMult, c.greenMult, c.blueMult, withAlpha ? c.alphaMult : 0}, 15));
    if (hasAdd) n = std::max(n, bitsForAll({c.redAdd, c.greenAdd, c.blueAdd, withAlpha ? c.alphaAdd : 0}, 15));
    ubits(1, hasAdd);
    ubits(1, hasMult);
    ubits(4, n);
    if (hasMult) {
        sbits(n, c.redMult);
        sbits(n, c.greenMult);
        sbits(n, c.blueMult);
        if (withAlpha) sbits(n, c.alphaMult);
    }
    if (hasAdd) {
        sbits(n, c.redAdd);
        sbits(n, c.greenAdd);
        sbits(n, c.blueAdd);
        if (withAlpha) sbits(n, c.alphaAdd);
    }
    align();
}

void ByteWriter::rgb(const Rgba& c) {
    u8(c.r);
    u8(c.g);
    u8(c.b);
}

void ByteWriter::rgba(const Rgba& c) {
    rgb(c);
    u8(c.a);
}

void ByteWriter::argb(const Rgba& c) {
    u8(c.a);
    rgb(c);
}

}  // namespace flash::swf
