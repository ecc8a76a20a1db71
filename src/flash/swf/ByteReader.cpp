/*
 * Decodes numbers, texts, bit fields and small records from a borrowed span, moving one position
 * forward. Byte-wise reads first drop the unread bits of a partly used byte, while bit reads carry
 * on within it, so consecutive fields can share bytes. Lengths are checked before the position
 * moves, and a read past the end throws CutShortError. The record readers are built from these
 * parts and align before and after their bit fields.
 */
#include "flash/swf/ByteReader.h"

#include <cstring>

#include "flash/core/NumberText.h"
#include "flash/core/Utf8.h"
#include "flash/swf/FormatError.h"

namespace flash::swf {
namespace {
// Names in movies are nearly always ASCII: widen those directly, decode the rest.
std::u16string decodeUtf8(const uint8_t* p, size_t n) {
    bool ascii = true;
    for (size_t i = 0; i < n && ascii; ++i) ascii = p[i] < 0x80;
    if (ascii) return std::u16string(p, p + n);
    return fromUtf8(std::string_view(reinterpret_cast<const char*>(p), n));
}
}  // namespace

void ByteReader::overrun(size_t wanted) const {
    throw CutShortError(u"needs " + intToString(static_cast<int64_t>(wanted)) + u" bytes at offset " +
                      intToString(static_cast<int64_t>(pos_)) + u" but " + intToString(static_cast<int64_t>(remaining())) +
                      u" remain");
}

uint8_t ByteReader::u8() {
    align();
    need(1);
    return bytes_[pos_++];
}

uint16_t ByteReader::u16() {
    align();
    need(2);
    const uint16_t v = uint16_t(bytes_[pos_] | bytes_[pos_ + 1] << 8);
    pos_ += 2;
    return v;
}

uint32_t ByteReader::u32() {
    align();
    need(4);
    // Each byte is widened before its shift, because a high byte shifted by 24 would not fit a
    // signed int.
    const uint32_t v = uint32_t(bytes_[pos_]) | uint32_t(bytes_[pos_ + 1]) << 8 | uint32_t(bytes_[pos_ + 2]) << 16 |
                       uint32_t(bytes_[pos_ + 3]) << 24;
    pos_ += 4;
    return v;
}

float ByteReader::f32() {
    const uint32_t bits = u32();
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

double ByteReader::f64() {
    // The low word comes first; separate statements fix the order of the two reads.
    const uint64_t lo = u32();
    const uint64_t hi = u32();
    const uint64_t bits = hi << 32 | lo;
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

// Seven bits per byte, lowest group first, with the high bit set while more follow: AC 02 gives
// 0x2C + (2 << 7) = 300. Reading stops after the fifth byte even if its high bit is set, and bits
// of that byte beyond 32 are lost.
uint32_t ByteReader::encodedU32() {
    uint32_t value = 0;
    for (unsigned i = 0; i < 5; ++i) {
        const uint8_t b = u8();
        value |= uint32_t(b & 0x7F) << (7 * i);
        if (!(b & 0x80)) break;
    }
    return value;
}

std::u16string ByteReader::string() {
    align();
    const auto* start = bytes_.data() + pos_;
    // The search is bounded by the remaining bytes, so a text without a terminator throws instead
    // of running on.
    const auto* end = static_cast<const uint8_t*>(std::memchr(start, 0, remaining()));
    if (!end) throw CutShortError(u"text at offset " + intToString(static_cast<int64_t>(pos_)) + u" has no end");
    const size_t n = static_cast<size_t>(end - start);
    pos_ += n + 1;
    if (version_ >= 6) return decodeUtf8(start, n);
    std::u16string text(n, u'\0');
    for (size_t i = 0; i < n; ++i) text[i] = start[i];
    return text;
}

std::u16string ByteReader::utf8(size_t n) {
    const auto b = bytes(n);
    return decodeUtf8(b.data(), b.size());
}

// The result is a view into the reader's input, not a copy, so it is valid only as long as that
// input.
std::span<const uint8_t> ByteReader::bytes(size_t n) {
    align();
    need(n);
    const auto s = bytes_.subspan(pos_, n);
    pos_ += n;
    return s;
}

// Does not align by itself. pos_ is already past the buffered byte, so align() only has to forget
// its leftover bits. From the byte B4 (10110100), ubits(3) gives 5 and then ubits(5) gives 20.
uint32_t ByteReader::ubits(unsigned n) {
    uint32_t value = 0;
    for (unsigned i = 0; i < n; ++i) {
        if (bitCount_ == 0) {
            need(1);
            bitBuffer_ = bytes_[pos_++];
            bitCount_ = 8;
        }
        --bitCount_;
        value = value << 1 | ((bitBuffer_ >> bitCount_) & 1u);
    }
    return value;
}

int32_t ByteReader::sbits(unsigned n) {
    if (n == 0) return 0;
    const uint32_t raw = ubits(n);
    if (n >= 32) return static_cast<int32_t>(raw);
    // Flipping the sign bit and subtracting it extends the sign: for n = 5, raw 29 (11101) becomes
    // 13, and 13 - 16 = -3. Widths 0 and 32 were handled above, as these shifts don't suit them.
    const uint32_t sign = 1u << (n - 1);
    return static_cast<int32_t>((raw ^ sign) - sign);
}

Rect ByteReader::rect() {
    align();
    const unsigned n = ubits(5);
    Rect r;
    r.xMin = sbits(n);
    r.xMax = sbits(n);
    r.yMin = sbits(n);
    r.yMax = sbits(n);
    align();
    return r;
}

Matrix ByteReader::matrix() {
    align();
    Matrix m;
    if (ubits(1)) {
        const unsigned n = ubits(5);
        m.scaleX = sbits(n);
        m.scaleY = sbits(n);
    }
    if (ubits(1)) {
        const unsigned n = ubits(5);
        m.rotateSkew0 = sbits(n);
        m.rotateSkew1 = sbits(n);
    }
    // Translation has no presence flag: its width is always there, and width 0 reads no bits and
    // gives 0.
    const unsigned n = ubits(5);
    m.translateX = sbits(n);
    m.translateY = sbits(n);
    align();
    return m;
}

ColorTransform ByteReader::colorTransform(bool withAlpha) {
    align();
    ColorTransform c;
    // The add flag precedes the multiply flag, yet the multiply terms are stored first. Both
    // groups share one width of at most 15 bits, so each term fits int16_t.
    const bool hasAdd = ubits(1);
    const bool hasMult = ubits(1);
    const unsigned n = ubits(4);
    auto term = [&] { return static_cast<int16_t>(sbits(n)); };
    if (hasMult) {
        c.redMult = term();
        c.greenMult = term();
        c.blueMult = term();
        if (withAlpha) c.alphaMult = term();
    }
    if (hasAdd) {
        c.redAdd = term();
        c.greenAdd = term();
        c.blueAdd = term();
        if (withAlpha) c.alphaAdd = term();
    }
    align();
    return c;
}

Rgba ByteReader::rgb() {
    const auto b = bytes(3);
    return {b[0], b[1], b[2], 255};
}

Rgba ByteReader::rgba() {
    const auto b = bytes(4);
    return {b[0], b[1], b[2], b[3]};
}

Rgba ByteReader::argb() {
    const auto b = bytes(4);
    return {b[1], b[2], b[3], b[0]};
}

}  // namespace flash::swf
