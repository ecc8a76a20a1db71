/*
 * Turns text and its per-character formats into positioned lines, then answers which line,
 * character or caret position belongs to an index or a point. build() first measures the advance
 * of each character, then walks the paragraphs, cuts each into lines and places their characters.
 * The lookups read only the lines, charX and charWidth that build() filled, so they hold for that
 * text and width until it is laid out again. Positions are in field coordinates, with the gutter
 * already added.
 */
#include "flash/text/TextLayout.h"

#include <algorithm>

#include "flash/core/Utf8.h"
#include "flash/text/FontLibrary.h"

namespace flash::text {
namespace {

struct Metrics {
    double ascent = 0, descent = 0;
};

// Without a face the measures come from the size alone, so the line still has a height: size 20
// gives an ascent of 18 and a descent of 5.
Metrics metricsOf(const CharFormat& f, const FontFace* face) {
    if (!face) return {f.size * 0.9, f.size * 0.25};
    return {face->ascent(f.size), face->descent(f.size)};
}

// Fonts by format: a text has few formats, each resolved by name once.
class FontMemo {
public:
    // Formats are told apart by address, not by content, so they must stay in place while the memo
    // lives. Neighbouring characters mostly share a format, which the last_ check answers without
    // a search.
    const FontSet* of(const CharFormat& f) {
        if (&f == last_) return lastSet_;
        for (const auto& [format, set] : known_)
            if (format == &f) return remember(f, set);
        const FontSet* set = &fontsOf(f);
        known_.emplace_back(&f, set);
        return remember(f, set);
    }

private:
    const FontSet* remember(const CharFormat& f, const FontSet* set) {
        last_ = &f, lastSet_ = set;
        return set;
    }
    std::vector<std::pair<const CharFormat*, const FontSet*>> known_;
    const CharFormat* last_ = nullptr;
    const FontSet* lastSet_ = nullptr;
};

}  // namespace

const FontSet& fontsOf(const CharFormat& f) {
    return FontLibrary::instance().fonts(f.font, f.bold, f.italic);
}

// formats needs an entry for each character, though an entry may be null.
TextLayout TextLayout::build(const std::u16string& text, const std::vector<const CharFormat*>& formats,
                             const CharFormat& emptyFormat, double fieldWidth, bool wordWrap) {
    TextLayout out;
    const auto n = static_cast<int32_t>(text.size());
    out.charX.assign(text.size(), 0);
    out.charWidth.assign(text.size(), 0);
    out.charFace.assign(text.size(), nullptr);
    FontMemo fonts;
    auto formatAt = [&](int32_t i) -> const CharFormat& {
        if (i >= 0 && i < n && formats[static_cast<size_t>(i)]) return *formats[static_cast<size_t>(i)];
        // A null entry or an index past the end takes the last character's format. The index past
        // the end occurs for the empty line after a final "\r".
        if (n > 0 && formats[static_cast<size_t>(n - 1)]) return *formats[static_cast<size_t>(n - 1)];
        return emptyFormat;
    };

    // Advances first: every character's width in the face that draws it.
    for (int32_t i = 0; i < n; ++i) {
        const char16_t c = text[static_cast<size_t>(i)];
        const CharFormat& f = formatAt(i);
        const FontSet* set = fonts.of(f);
        // A surrogate pair is measured once, at its high half; the low half keeps a width of 0.
        const char32_t cp = isLowSurrogate(c) ? c : codePointAt(text, static_cast<size_t>(i));
        const FontFace* face = c == u'\r' || c == u'\t' || isLowSurrogate(c) ? set->primary() : set->faceFor(cp);
        out.charFace[static_cast<size_t>(i)] = face;
        if (c == u'\r' || isLowSurrogate(c)) continue;
        double adv = 0;
        // A tab is as wide as four spaces, wherever it stands in the line.
        if (face) adv = c == u'\t' ? face->glyph(u' ', f.size).second * 4 : face->glyph(cp, f.size).second;
        out.charWidth[static_cast<size_t>(i)] = adv + f.letterSpacing;
    }

    const double inner = std::max(0.0, fieldWidth - 2 * GUTTER);
    double y = 0;
    int32_t pos = 0;
    // One pass per paragraph, and at least one even for empty text. "ab\r" gives two lines, [0, 2)
    // and the empty [3, 3).
    for (;;) {
        int32_t paraEnd = pos;
        while (paraEnd < n && text[static_cast<size_t>(paraEnd)] != u'\r') ++paraEnd;
        // The paragraph's first character decides margins, alignment and leading for all its
        // lines; in an empty paragraph that is the "\r" itself.
        const CharFormat& pf = formatAt(pos);
        int32_t lineStart = pos;
        bool first = true;
        for (;;) {
            const double startX = pf.leftMargin + pf.blockIndent + (first ? pf.indent : 0);
            const double avail = inner - startX - pf.rightMargin;
            double w = 0;
            int32_t lastBreak = -1;
            int32_t i = lineStart;
            while (i < paraEnd) {
                const char16_t c = text[static_cast<size_t>(i)];
                const double adv = out.charWidth[static_cast<size_t>(i)];
                // The test on lineStart puts at least one character on each line, so the loop
                // moves on even where avail is negative. Spaces never wrap but hang over the edge.
                // With avail 50 and advances of 10, "abcd efg" breaks before "e": the line is [0,
                // 5) and its width 40.
                if (wordWrap && i > lineStart && c != u' ' && w + adv > avail) {
                    // Goes back to just after the last blank or hyphen; a word with no such place
                    // is cut where it overflows.
                    if (lastBreak > lineStart) i = lastBreak;
                    break;
                }
                w += adv;
                ++i;
                if (c == u' ' || c == u'-' || c == u'\t') lastBreak = i;
            }
            LaidLine line;
            line.begin = lineStart;
            line.end = i;
            double width = 0, run = 0;
            for (int32_t k = lineStart; k < i; ++k) {
                run += out.charWidth[static_cast<size_t>(k)];
                // Only a character other than a space moves width up to run, which leaves trailing
                // spaces out of the alignment.
                if (text[static_cast<size_t>(k)] != u' ') width = run;
            }
            line.width = width;
            Metrics m;
            if (i > lineStart) {
                for (int32_t k = lineStart; k < i; ++k) {
                    const CharFormat& kf = formatAt(k);
                    const Metrics km = metricsOf(kf, fonts.of(kf)->primary());
                    // Ascent and descent are maximized separately, since they may come from
                    // different characters. They are taken from the primary face, even where a
                    // fallback draws the character.
                    m.ascent = std::max(m.ascent, km.ascent), m.descent = std::max(m.descent, km.descent);
                }
            } else {
                const CharFormat& lf = n == 0 ? emptyFormat : formatAt(lineStart < n ? lineStart : n - 1);
                m = metricsOf(lf, fonts.of(lf)->primary());
            }
            line.ascent = m.ascent, line.descent = m.descent, line.leading = pf.leading;
            double offset = 0;
            // A line wider than avail gets a negative offset: width 60 in 40 starts 10 further
            // left when centered.
            if (pf.align == u"center") offset = (avail - width) / 2;
            else if (pf.align == u"right") offset = avail - width;
            line.x = GUTTER + startX + offset;
            line.y = GUTTER + y;
            double x = line.x;
            for (int32_t k = lineStart; k < i; ++k) {
                out.charX[static_cast<size_t>(k)] = x;
                x += out.charWidth[static_cast<size_t>(k)];
            }
            if (i < n && i == paraEnd) out.charX[static_cast<size_t>(i)] = x;  // the paragraph break
            out.textWidth = std::max(out.textWidth, startX + width + pf.rightMargin);
            y += line.height() + line.leading;
            out.lines.push_back(line);
            first = false;
            lineStart = i;
            // Tested after the line is stored, so an empty paragraph still yields a line.
            if (i >= paraEnd) break;
        }
        if (paraEnd >= n) break;
        pos = paraEnd + 1;
    }
    // The last line's leading is not counted: two lines of height 20 with leading 4 measure 44.
    out.textHeight = y - (out.lines.empty() ? 0 : out.lines.back().leading);
    if (n == 0) out.textWidth = 0;
    return out;
}

int32_t TextLayout::lineOf(int32_t index) const {
    for (size_t l = 0; l < lines.size(); ++l) {
        const bool last = l + 1 == lines.size();
        if (index < lines[l].end || (index == lines[l].end && (last || lines[l + 1].begin > index))) return static_cast<int32_t>(l);
    }
    return lines.empty() ? -1 : static_cast<int32_t>(lines.size() - 1);
}

int32_t TextLayout::charAt(double x, double y) const {
    for (const LaidLine& line : lines) {
        // The leading below a line counts as part of it, so there is no gap between lines.
        if (y < line.y || y >= line.y + line.height() + line.leading) continue;
        for (int32_t k = line.begin; k < line.end; ++k) {
            const double cx = charX[static_cast<size_t>(k)];
            if (x >= cx && x < cx + charWidth[static_cast<size_t>(k)]) return k;
        }
        return -1;
    }
    return -1;
}

// Points above the text use the first line and points below it the last. The middle of a character
// decides the side: at x 10 with width 8, a point at 13 gives the position before it and one at 14
// the position after.
int32_t TextLayout::caretAt(double x, double y, int32_t length) const {
    if (lines.empty()) return 0;
    const LaidLine* line = &lines.back();
    for (const LaidLine& l : lines)
        if (y < l.y + l.height() + l.leading) {
            line = &l;
            break;
        }
    for (int32_t k = line->begin; k < line->end; ++k)
        if (x < charX[static_cast<size_t>(k)] + charWidth[static_cast<size_t>(k)] / 2) return k;
    return std::min(line->end, length);
}

}  // namespace flash::text
