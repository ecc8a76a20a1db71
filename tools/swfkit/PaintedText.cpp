/*
 * Paints text onto a decoded image by a round trip: the RGBA bytes are packed into ARGB words, a
 * bitmap canvas is made from them, a text field is drawn onto it, and the result is unpacked into
 * the same bytes. The image keeps its size.
 */
#include "PaintedText.h"

#include <vector>

#include "flash/display/BitmapData.h"
#include "flash/geom/Matrix.h"
#include "flash/text/TextField.h"
#include "flash/text/TextFormat.h"

namespace swfkit {

namespace {

// `dx` shifts both axes, so 1 moves the copy diagonally. The box position goes into the matrix,
// not the field, so both passes lay the text out alike.
void drawLine(flash::display::BitmapData& canvas, const PaintedText& t, uint32_t color, double dx) {
    auto field = flash::create<flash::text::TextField>();
    auto format = flash::create<flash::text::TextFormat>();
    format->font = t.font;
    format->size = t.size;
    format->color = color;
    format->bold = t.bold;
    format->align = t.align;
    field->setDefaultTextFormat(format);
    field->setWidth(t.width);
    field->setHeight(t.height);
    field->setText(t.text);
    canvas.draw(field, flash::create<flash::geom::Matrix>(1, 0, 0, 1, t.x + dx, t.y + dx));
}

}  // namespace

void PaintedText::paintOnto(PngImage& image) const {
    const auto w = static_cast<int32_t>(image.width), h = static_cast<int32_t>(image.height);
    std::vector<uint32_t> argb(image.rgba.size() / 4);
    for (size_t i = 0; i < argb.size(); ++i) {
        const uint8_t* p = &image.rgba[i * 4];
        // Bytes 11 22 33 FF become 0xFF112233.
        argb[i] = uint32_t(p[3]) << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    }
    auto canvas = flash::display::BitmapData::fromPixels(w, h, true, argb.data());
    // Zero is a valid black shadow, hence the test for negative. It is drawn first so that the
    // text covers it.
    if (shadow >= 0) drawLine(*canvas, *this, static_cast<uint32_t>(shadow), 1);
    drawLine(*canvas, *this, color, 0);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const uint32_t c = canvas->getPixel32(x, y);
            uint8_t* p = &image.rgba[(size_t(y) * image.width + x) * 4];
            p[0] = uint8_t(c >> 16), p[1] = uint8_t(c >> 8), p[2] = uint8_t(c), p[3] = uint8_t(c >> 24);
        }
}

}  // namespace swfkit
