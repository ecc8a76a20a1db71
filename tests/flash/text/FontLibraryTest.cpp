// Faces through fontconfig: text of any family lays out with DejaVu, and every character that face
// lacks draws from the fallback chain (a CJK face that ./dev deps installs).
#include "flash/text/FontLibrary.h"

#include <gtest/gtest.h>

#include "flash/core/Player.h"
#include "flash/core/Utf8.h"
#include "flash/display/BitmapData.h"
#include "flash/text/TextField.h"

using namespace flash;
using namespace flash::text;

namespace {

std::shared_ptr<TextField> field(const std::u16string& text, const std::u16string& font) {
    auto tf = create<TextField>();
    auto format = create<TextFormat>();
    format->font = font;
    format->size = 24;
    tf->setDefaultTextFormat(format);
    tf->setText(text);
    return tf;
}

// The pixels of one character drawn black on white.
std::vector<uint32_t> pictureOf(char32_t c) {
    std::u16string text;
    appendCodePoint(text, c);
    auto tf = field(text, u"Arial");
    auto pixels = create<display::BitmapData>(40, 40, false, 0xFFFFFFFFu);
    pixels->drawObject(*tf);
    std::vector<uint32_t> out;
    for (int32_t y = 0; y < 40; ++y)
        for (int32_t x = 0; x < 40; ++x) out.push_back(pixels->getPixel32(x, y));
    return out;
}

}  // namespace

TEST(FontLibrary, EveryCharacterOfTheQueueTextsDrawsARealGlyph) {
    Player player;
    const auto missing = pictureOf(0x10FFFD);  // a private-use character no font has
    const std::vector<uint32_t> blank(40 * 40, 0xFFFFFFFFu);
    ASSERT_NE(missing, blank);  // the missing-glyph box
    for (const std::u16string text : {u"正在估算中", u"  分钟"}) {
        for (char16_t c : text) {
            if (c == u' ') continue;
            const auto picture = pictureOf(c);
            EXPECT_NE(picture, missing) << toUtf8(std::u16string(1, c)) << " draws the missing-glyph box";
            EXPECT_NE(picture, blank) << toUtf8(std::u16string(1, c)) << " draws nothing";
        }
    }
}

TEST(FontLibrary, LatinTextMeasuresWithDejaVuWhateverFamilyIsNamedAndWhatItLacksFallsBack) {
    Player player;
    const FontSet& sans = FontLibrary::instance().fonts(u"DejaVu Sans", false, false);
    ASSERT_NE(sans.primary(), nullptr) << "fonts-dejavu-core must be installed";
    // A family the machine has (the CJK face of ./dev deps) or lacks: Latin text stays DejaVu's.
    for (const std::u16string family : {u"Droid Sans Fallback", u"Arial", u"宋体", u""}) {
        const FontSet& set = FontLibrary::instance().fonts(family, false, false);
        EXPECT_EQ(set.primary(), sans.primary()) << toUtf8(family);
        EXPECT_EQ(set.faceFor(U'a'), sans.primary()) << toUtf8(family);
        EXPECT_DOUBLE_EQ(field(u"Olá, mundo", family)->textWidth(), field(u"Olá, mundo", u"DejaVu Sans")->textWidth());
        const FontFace* han = set.faceFor(U'钟');
        ASSERT_NE(han, nullptr);
        EXPECT_NE(han, set.primary()) << toUtf8(family);
        EXPECT_TRUE(han->has(U'钟')) << toUtf8(family);
    }
    // The named family's own face comes first for what DejaVu lacks.
    const FontFace* named = FontLibrary::instance().fonts(u"Droid Sans Fallback", false, false).faceFor(U'钟');
    EXPECT_NE(named->file.find("DroidSansFallback"), std::string::npos) << named->file;
    // A character no face has: the primary's missing-glyph box.
    EXPECT_EQ(sans.faceFor(0x10FFFD), sans.primary());
    // A mixed text advances each character by the face that draws it.
    auto mixed = field(u"a钟", u"Arial");
    EXPECT_DOUBLE_EQ(mixed->textWidth(), sans.primary()->glyph(U'a', 24).second + sans.faceFor(U'钟')->glyph(U'钟', 24).second);
}
