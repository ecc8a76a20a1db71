// Numbers drawn in glyphs cut from a strip: how many glyphs, where they stand, which cell of the
// strip each shows, the two-digit rule and negative numbers.
#include "utils/CopyBitmapDataUtils.h"

#include <gtest/gtest.h>

#include "flash/core/Player.h"
#include "flash/display/Bitmap.h"
#include "flash/display/Sprite.h"

using utils::CopyBitmapDataUtils;

namespace {

// A strip of cells `cell` wide, cell n filled with the opaque colour 0xFF0000n0 + n.
std::shared_ptr<flash::display::BitmapData> strip(int32_t cell, int32_t height, int32_t cells = 11) {
    auto data = flash::create<flash::display::BitmapData>(cell * cells, height, true, 0);
    for (int32_t n = 0; n < cells; ++n)
        data->fillRect(flash::geom::Rect{double(n * cell), 0, double(cell), double(height)}, 0xFF000010u + n);
    return data;
}

struct Glyph {
    double x;
    uint32_t pixel;  // at its top left
    int32_t width;
};

std::vector<Glyph> glyphsOf(const flash::display::DisplayObjectContainer& container) {
    std::vector<Glyph> out;
    if (container.numChildren() == 0) return out;
    auto row = std::dynamic_pointer_cast<flash::display::DisplayObjectContainer>(container.getChildAt(0));
    for (int32_t i = 0; i < row->numChildren(); ++i) {
        auto bitmap = std::dynamic_pointer_cast<flash::display::Bitmap>(row->getChildAt(i));
        out.push_back({bitmap->x(), bitmap->bitmapData()->getPixel32(0, 0), bitmap->bitmapData()->width()});
    }
    return out;
}

class CopyBitmapDataUtilsTest : public ::testing::Test {
protected:
    flash::Player player;
    CopyBitmapDataUtils copy;
    std::shared_ptr<flash::display::Sprite> holder = flash::create<flash::display::Sprite>();
};

}  // namespace

TEST_F(CopyBitmapDataUtilsTest, EachDigitShowsItsCellOfTheStripAtItsPlace) {
    struct Case {
        int32_t value;
        std::vector<int32_t> cells;
    };
    const auto data = strip(20, 22);
    for (const auto& c : std::vector<Case>{{7, {0, 7}}, {123, {1, 2, 3}}, {0, {0, 0}}, {10, {1, 0}}, {-3, {}}}) {
        copy.getNumberView(c.value, holder, data, 20, 22, 15, 20);
        const auto glyphs = glyphsOf(*holder);
        ASSERT_EQ(glyphs.size(), c.cells.size()) << c.value;
        for (size_t i = 0; i < glyphs.size(); ++i) {
            EXPECT_EQ(glyphs[i].x, 15.0 * double(i)) << c.value;
            EXPECT_EQ(glyphs[i].pixel, 0xFF000010u + uint32_t(c.cells[i])) << c.value;
            EXPECT_EQ(glyphs[i].width, 20) << c.value;
        }
    }
}

TEST_F(CopyBitmapDataUtilsTest, TheDefaultsOneDigitAndCharactersTheStripLacks) {
    const auto wide = strip(30, 36);
    holder->addChild(flash::create<flash::display::Sprite>());  // whatever stood there goes
    copy.getNumberView(5, holder, wide);
    auto glyphs = glyphsOf(*holder);
    ASSERT_EQ(glyphs.size(), 2u);
    EXPECT_EQ(glyphs[1].x, 25);
    EXPECT_EQ(glyphs[1].width, 30);
    EXPECT_EQ(glyphs[1].pixel, 0xFF000015u);
    EXPECT_EQ(holder->numChildren(), 1);

    copy.getNumberView(5, holder, wide, 30, 36, 25, 30, u"0123456789.", 1);
    EXPECT_EQ(glyphsOf(*holder).size(), 1u);
    // A digit the strip does not name, and a cell past the strip's end, copy nothing.
    copy.getNumberView(98, holder, wide, 30, 36, 25, 30, u"012345678");
    glyphs = glyphsOf(*holder);
    ASSERT_EQ(glyphs.size(), 2u);
    EXPECT_EQ(glyphs[0].pixel, 0u);
    EXPECT_EQ(glyphs[1].pixel, 0xFF000018u);
    copy.getNumberView(99, holder, strip(30, 36, 9), 30, 36, 25, 40);
    EXPECT_EQ(glyphsOf(*holder)[0].pixel, 0u);
}
