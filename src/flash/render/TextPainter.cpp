/*
 * Paints a text field from back to front in the field's own coordinates: background, then text and
 * caret clipped to the box, then the border once that clip is gone. Characters, formats and layout
 * positions share one index, the UTF-16 position in the text. Each line is cut into runs of one
 * format and one face, and each run is shown as one batch of glyphs. For a mask, colours become
 * opaque black and the caret is left out.
 */
#include "flash/render/TextPainter.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "flash/core/Utf8.h"
#include "flash/render/VectorPainter.h"
#include "flash/text/FontLibrary.h"
#include "flash/text/TextField.h"

namespace flash::render {
namespace {

void source(cairo_t* cr, uint32_t rgb, const geom::ColorAdjust& c, bool maskOnly) {
    if (maskOnly) {
        cairo_set_source_rgba(cr, 0, 0, 0, 1);
        return;
    }
    // The colour enters the adjustment fully opaque: 0x336699 becomes 0xFF336699.
    const uint32_t out = c.apply(0xFF000000 | rgb);
    cairo_set_source_rgba(cr, ((out >> 16) & 0xFF) / 255.0, ((out >> 8) & 0xFF) / 255.0, (out & 0xFF) / 255.0,
                          (out >> 24) / 255.0);
}

}  // namespace

void TextPainter::paint(cairo_t* cr, const text::TextField& field, const geom::Affine& m,
                        const geom::ColorAdjust& color, bool maskOnly) {
    // A matrix without an inverse would put the context in an error state, which restoring it does
    // not undo.
    if (m.a * m.d - m.b * m.c == 0) return;
    const double w = field.boxWidth(), h = field.boxHeight();
    cairo_save(cr);
    const cairo_matrix_t cm = cairoMatrix(m);
    cairo_set_matrix(cr, &cm);
    if (field.background()) {
        cairo_rectangle(cr, 0, 0, w, h);
        source(cr, field.backgroundColor(), color, maskOnly);
        cairo_fill(cr);
    }
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_clip(cr);

    const text::TextLayout& layout = field.layout();
    const auto& formats = field.charFormats();
    const std::u16string& s = field.text();
    cairo_font_options_t* options = cairo_font_options_create();
    // Without hinting, glyphs are not fitted to the pixel grid and keep to the positions the
    // layout gives them at any scale.
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);

    std::vector<cairo_glyph_t> glyphs;
    for (const text::LaidLine& line : layout.lines) {
        const double baseline = line.y + line.ascent;
        // Cut at the line's end but not at its beginning, so that an index into the text is also
        // valid here.
        const std::u16string_view lineText = std::u16string_view(s).substr(0, static_cast<size_t>(line.end));
        int32_t k = line.begin;
        while (k < line.end) {
            const text::CharFormat* f = formats[static_cast<size_t>(k)];
            int32_t j = k;
            glyphs.clear();
            const text::FontFace* face = layout.charFace[static_cast<size_t>(k)];
            // A run is one format drawn by one face; a character from a fallback face starts its own.
            const auto sameRun = [&](int32_t at) {
                const auto i = static_cast<size_t>(at);
                const char16_t c = s[i];
                // Spaces, tabs and low surrogates draw no glyph, so their face never ends a run.
                // Their format still can, since it decides the underline.
                const bool ownFace = c == u' ' || c == u'\t' || isLowSurrogate(c) || layout.charFace[i] == face;
                return ownFace && (formats[i] == f || *formats[i] == *f);
            };
            // The first character is taken without a test, so that each run moves on by at least
            // one and the outer loop ends.
            while (j < line.end && (j == k || sameRun(j))) {
                const char16_t c = s[static_cast<size_t>(j)];
                if (face && c != u' ' && c != u'\t' && !isLowSurrogate(c)) {
                    // A pair split by the line's end is not joined across it.
                    const char32_t cp = codePointAt(lineText, static_cast<size_t>(j));
                    // Positions are absolute, so characters skipped above leave their gap without
                    // any further work.
                    glyphs.push_back({face->glyph(cp, f->size).first, layout.charX[static_cast<size_t>(j)], baseline});
                }
                ++j;
            }
            if (face && !glyphs.empty() && f->size > 0) {
                cairo_set_font_face(cr, face->cairoFace);
                cairo_set_font_size(cr, f->size);
                source(cr, f->color, color, maskOnly);
                cairo_show_glyphs(cr, glyphs.data(), static_cast<int>(glyphs.size()));
            }
            if (f->underline && j > k) {
                const double x0 = layout.charX[static_cast<size_t>(k)];
                const double x1 = layout.charX[static_cast<size_t>(j - 1)] + layout.charWidth[static_cast<size_t>(j - 1)];
                const double thickness = std::max(1.0, f->size / 16);
                source(cr, f->color, color, maskOnly);
                cairo_rectangle(cr, x0, baseline + thickness, x1 - x0, thickness);
                cairo_fill(cr);
            }
            k = j;
        }
    }
    // The caret of a focused input field, at the character it stands before.
    if (field.hasFocus() && field.isInput() && !maskOnly && !layout.lines.empty()) {
        const int32_t caret = field.caretIndex();
        // A caret at the end of the text has no character of its own and goes on the last line,
        // after that line's last character or at the line's x if it is empty. In "abc", caret 1
        // stands at charX[1] and caret 3 at charX[2] + charWidth[2].
        const int32_t line = caret < field.length() ? layout.lineOf(caret) : static_cast<int32_t>(layout.lines.size()) - 1;
        const text::LaidLine& l = layout.lines[static_cast<size_t>(std::max(0, line))];
        double x = l.x;
        if (caret < field.length()) x = layout.charX[static_cast<size_t>(caret)];
        else if (l.end > l.begin) x = layout.charX[static_cast<size_t>(l.end - 1)] + layout.charWidth[static_cast<size_t>(l.end - 1)];
        // Takes the colour of the character before the caret, or of the first one when the caret
        // is at 0.
        const uint32_t rgb = formats.empty() ? 0 : formats[static_cast<size_t>(std::max(0, std::min(caret, field.length()) - 1))]->color;
        source(cr, rgb, color, false);
        cairo_rectangle(cr, std::round(x), l.y, 1, l.height());
        cairo_fill(cr);
    }
    cairo_restore(cr);
    if (field.border()) {
        // A stroke one unit wide is centred on its path, so the half unit inset keeps it inside
        // the box: at width 100 it covers 0 to 1 and 99 to 100.
        cairo_rectangle(cr, 0.5, 0.5, std::max(0.0, w - 1), std::max(0.0, h - 1));
        cairo_set_line_width(cr, 1);
        source(cr, field.borderColor(), color, maskOnly);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

}  // namespace flash::render
