// Lines of text painted into a bitmap's pixels with the runtime's own text layout and rasteriser,
// so that art made of pictures can carry words a person reads.
#pragma once
#include <cstdint>
#include <string>

#include "PngImage.h"

namespace swfkit {

struct PaintedText {
    std::u16string text;
    double x = 0, y = 0, width = 100, height = 20;  // the box the text is laid out in
    std::u16string font = u"DejaVu Sans";
    double size = 12;
    uint32_t color = 0x000000;  // 0xRRGGBB
    bool bold = false;
    std::u16string align = u"left";
    // A copy one pixel down and to the right in this colour, under the text; none without.
    int64_t shadow = -1;

    // Lays the text over the pixels, blending by the glyphs' coverage.
    void paintOnto(PngImage& image) const;
};

}  // namespace swfkit
