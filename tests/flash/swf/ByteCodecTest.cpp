// Bit fields and records written with the fewest bits read back to the same values.
#include <gtest/gtest.h>

#include <climits>

#include "flash/swf/ByteReader.h"
#include "flash/swf/ByteWriter.h"
#include "flash/swf/FormatError.h"

using namespace flash::swf;

// Values go out through ByteWriter and come back through ByteReader, which must be asked for the
// same fields in the same order and with the same widths, because the test data carries no field
// names. Bit fields, records, variable-length integers and text each make this trip. Input that
// does not fit, on writing or on reading, must end in a FormatError.
TEST(ByteCodec, SignedFieldsUseTheFewestBitsAndKeepTheirSign) {
    struct Case {
        int32_t value;
        unsigned bits;
    };
    // In two's complement, n bits hold -2^(n-1) to 2^(n-1)-1. A single set bit is therefore -1,
    // while 1 needs a sign bit in front of it; 127 and -128 both fit in 8 bits, but 128 needs 9.
    for (const auto& c : std::vector<Case>{{0, 1}, {1, 2}, {-1, 1}, {-2, 2}, {127, 8}, {-128, 8}, {128, 9},
                                           {INT32_MAX, 32}, {INT32_MIN, 32}}) {
        EXPECT_EQ(ByteWriter::signedBits(c.value), c.bits) << c.value;
        ByteWriter w;
        w.ubits(3, 0b101);  // a misaligned start
        w.sbits(c.bits, c.value);
        // The two fields end inside a byte in every case here (3 + 8 = 11 bits, for example), so
        // the last byte is filled up before the buffer is read.
        w.align();
        ByteReader r(w.bytes());
        EXPECT_EQ(r.ubits(3), 0b101u);
        EXPECT_EQ(r.sbits(c.bits), c.value) << c.value;
    }
}

TEST(ByteCodec, RecordsRoundTrip) {
    const Rect rects[] = {{}, {0, 11000, 0, 8000}, {-20, 20, -(1 << 29), (1 << 29) - 1}};
    Matrix turned;
    turned.scaleX = -kFixedOne / 2;
    turned.rotateSkew0 = 12345;
    turned.rotateSkew1 = -12345;
    turned.translateX = -400;
    const Matrix matrices[] = {{}, turned};
    ColorTransform tint;
    tint.redMult = -256;
    tint.alphaAdd = 255;
    // -16384 is -2^14, the lowest value a signed 15-bit field holds.
    tint.blueAdd = -16384;
    ByteWriter w;
    for (const auto& r : rects) w.rect(r);
    for (const auto& m : matrices) w.matrix(m);
    w.colorTransform(tint, true);
    w.colorTransform(tint, false);
    w.encodedU32(0);
    // 127 is the largest value that fits one byte of seven payload bits, and 128 is the first to
    // need a second.
    w.encodedU32(127);
    w.encodedU32(128);
    w.encodedU32(0xFFFFFFFFu);
    w.f64(-0.1);

    ByteReader r(w.bytes());
    for (const auto& expected : rects) EXPECT_EQ(r.rect(), expected);
    for (const auto& expected : matrices) EXPECT_EQ(r.matrix(), expected);
    EXPECT_EQ(r.colorTransform(true), tint);
    // Written without alpha, the record drops alphaAdd, so it reads back as 0 instead of 255.
    ColorTransform noAlpha = tint;
    noAlpha.alphaAdd = 0;
    EXPECT_EQ(r.colorTransform(false), noAlpha);
    EXPECT_EQ(r.encodedU32(), 0u);
    EXPECT_EQ(r.encodedU32(), 127u);
    EXPECT_EQ(r.encodedU32(), 128u);
    EXPECT_EQ(r.encodedU32(), 0xFFFFFFFFu);
    EXPECT_EQ(r.f64(), -0.1);
    EXPECT_TRUE(r.atEnd());
}

TEST(ByteCodec, ValuesTooWideForTheirFieldAreRefused) {
    ByteWriter w;
    // INT32_MIN needs 32 bits, but a rectangle states its field width in five bits, so 31 is the
    // widest.
    EXPECT_THROW(w.rect({INT32_MIN, 0, 0, 0}), FormatError);
    ColorTransform c;
    c.redAdd = INT16_MIN;  // needs 16 bits, the field holds 15
    EXPECT_THROW(w.colorTransform(c, false), FormatError);
}

TEST(ByteCodec, ReadsPastTheEndAreErrors) {
    const uint8_t bytes[] = {0x01, 0x02, 0x03};
    ByteReader r(bytes);
    // The low byte comes first: 0x01, 0x02 gives 0x0201. One byte is left, too few for the next
    // u16.
    EXPECT_EQ(r.u16(), 0x0201);
    EXPECT_THROW(r.u16(), FormatError);
    ByteReader unterminated(bytes);
    EXPECT_THROW(unterminated.string(), FormatError);
    ByteReader bits(bytes);
    // Three bytes hold 24 bits, one fewer than asked for.
    EXPECT_THROW(bits.ubits(25), FormatError);
}

TEST(ByteCodec, TextsFollowTheMovieVersion) {
    ByteWriter modern(6), old(5);
    modern.string(u"ação");
    old.string(u"ação");
    EXPECT_EQ(modern.size(), 7u);  // UTF-8: two units of two bytes, terminator
    EXPECT_EQ(old.size(), 5u);     // one byte per unit
    ByteReader a(modern.bytes(), 6), b(old.bytes(), 5);
    EXPECT_EQ(a.string(), u"ação");
    EXPECT_EQ(b.string(), u"ação");
}
