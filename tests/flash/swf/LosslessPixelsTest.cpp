// Lossless bitmap symbols unpack to straight ARGB in every stored format, and bad ones are refused.
#include <gtest/gtest.h>

#include "flash/swf/FormatError.h"
#include "flash/swf/LosslessPixels.h"
#include "flash/utils/Compression.h"

using namespace flash::swf;

namespace {

DefineBitsLossless bits(uint8_t version, uint8_t format, uint16_t w, uint16_t h, std::vector<uint8_t> raw,
                        uint8_t tableSize = 0) {
    return {version, 1, format, w, h, tableSize, flash::utils::deflate(raw, flash::utils::Wrapper::Zlib)};
}

}  // namespace

TEST(LosslessPixels, EveryFormatUnpacksToStraightArgb) {
    struct Case {
        const char* what;
        DefineBitsLossless bits;
        std::vector<uint32_t> argb;
    };
    const std::vector<Case> cases = {
        // Premultiplied with alpha: half-transparent 0x80 green reads back as full green.
        {"32-bit with alpha", bits(2, 5, 2, 1, {255, 255, 0, 0, 128, 0, 128, 0}), {0xFFFF0000, 0x8000FF00}},
        {"32-bit opaque", bits(1, 5, 1, 1, {0, 1, 2, 3}), {0xFF010203}},
        // Rows of colour indexes are padded to four bytes; an index past the table shows nothing.
        {"colour-mapped", bits(1, 3, 2, 2, {10, 20, 30, 40, 50, 60, 0, 1, 0, 0, 1, 9, 0, 0}, 1),
         {0xFF0A141E, 0xFF28323C, 0xFF28323C, 0}},
        {"colour-mapped with alpha", bits(2, 3, 1, 1, {0, 0, 0, 0, 0, 0, 0, 0}, 0), {0}},
        {"fifteen-bit", bits(1, 4, 1, 1, {0x7C, 0x00, 0, 0}), {0xFFFF0000}},
    };
    for (const auto& c : cases) {
        const auto p = LosslessPixels::decode(c.bits);
        EXPECT_EQ(p.argb, c.argb) << c.what;
        EXPECT_EQ(p.transparent, c.bits.version == 2) << c.what;
    }
}

TEST(LosslessPixels, SizesAndDataAreChecked) {
    auto tooWide = bits(2, 5, 1, 1, {0, 0, 0, 0});
    tooWide.width = 8192;
    EXPECT_THROW(LosslessPixels::decode(tooWide), FormatError);
    auto tooMany = bits(2, 5, 1, 1, {0, 0, 0, 0});
    tooMany.width = tooMany.height = 4100;  // each side allowed, more than 16777215 pixels in all
    EXPECT_THROW(LosslessPixels::decode(tooMany), FormatError);
    EXPECT_THROW(LosslessPixels::decode(bits(2, 5, 2, 2, {1, 2, 3, 4})), FormatError);  // short data
    // More data than the image needs is not unpacked beyond it.
    EXPECT_THROW(LosslessPixels::decode(bits(2, 5, 1, 1, std::vector<uint8_t>(1 << 20, 0))), FormatError);
    auto damaged = bits(2, 5, 1, 1, {0, 0, 0, 0});
    damaged.data = {1, 2, 3};
    EXPECT_THROW(LosslessPixels::decode(damaged), FormatError);
}
