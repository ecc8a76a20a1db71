// Lines and character positions of a text field's text: paragraphs, word wrap, alignment, margins.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "flash/text/CharFormat.h"

namespace flash::text {

struct FontFace;
class FontSet;

struct LaidLine {
    int32_t begin = 0, end = 0;  // characters [begin, end); a paragraph's "\r" follows its last line
    double x = 0, y = 0;         // field coordinates of the line's top left
    double width = 0;            // without trailing blanks
    double ascent = 0, descent = 0, leading = 0;
    double height() const { return ascent + descent; }
};

struct TextLayout {
    // The field's inner gutter on each side, in pixels.
    static constexpr double GUTTER = 2;

    std::vector<LaidLine> lines;
    std::vector<double> charX;      // left edge of each character, field coordinates
    std::vector<double> charWidth;  // advance of each character
    std::vector<const FontFace*> charFace;  // the face that draws each character (its format's, or a fallback)
    double textWidth = 0;
    double textHeight = 0;

    // formats holds one entry per character; emptyFormat measures a field without text.
    static TextLayout build(const std::u16string& text, const std::vector<const CharFormat*>& formats,
                            const CharFormat& emptyFormat, double fieldWidth, bool wordWrap);
    int32_t lineOf(int32_t index) const;
    // The character whose box holds the point, or -1.
    int32_t charAt(double x, double y) const;
    // The caret position nearest to the point (0..length).
    int32_t caretAt(double x, double y, int32_t length) const;
};

const FontSet& fontsOf(const CharFormat& f);

}  // namespace flash::text
