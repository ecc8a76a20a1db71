/*
 * Serialises a shape in the layout that `ShapeReader` parses: styles, index widths, bit-packed
 * records, then an end record and byte alignment. Widths must precede the data they describe, so
 * `indexBits` looks ahead over the records to size the style indexes, while `edgeBits` sizes each
 * edge on its own. Values that do not fit their fields raise `FormatError` instead of being cut.
 * Those checks run while writing, so after an exception `out` may hold part of a shape.
 */
#include "flash/swf/ShapeWriter.h"

#include <algorithm>
#include <tuple>
#include <utility>

#include "flash/swf/FormatError.h"

namespace flash::swf {
namespace {

void color(ByteWriter& out, const Rgba& c, int shapeVersion) {
    if (shapeVersion >= 3)
        out.rgba(c);
    else
        out.rgb(c);
}

void styleCount(ByteWriter& out, size_t n, bool extended) {
    if (n > (extended ? 0xFFFFu : 0xFFu)) throw FormatError(u"too many styles for one shape");
    // A count of exactly 255 needs the long form too, because the byte 0xFF is the marker. 254 is
    // written as one byte, 255 as 0xFF followed by a 16-bit 255.
    if (extended && n >= 0xFF) {
        out.u8(0xFF);
        out.u16(static_cast<uint16_t>(n));
    } else {
        out.u8(static_cast<uint8_t>(n));
    }
}

void lineStyle(ByteWriter& out, const LineStyle& l, int shapeVersion) {
    out.u16(l.width);
    if (shapeVersion < 4) {
        color(out, l.color, shapeVersion);
        return;
    }
    // The fill bit is derived from `fill`, whatever `flags` holds, so the bit always matches the
    // data that follows.
    const uint16_t flags = static_cast<uint16_t>((l.flags & ~LineStyle::kHasFill) | (l.fill ? LineStyle::kHasFill : 0));
    out.ubits(16, flags);
    // The limit is present only for a miter join, as the reader expects; writing it for other
    // joins would shift everything after it.
    if ((flags & LineStyle::kJoinMask) == LineStyle::kMiterJoin) out.u16(l.miterLimit);
    if (l.fill)
        ShapeWriter::writeFillStyle(out, *l.fill, shapeVersion);
    else
        out.rgba(l.color);
}

// Edges carry a 4-bit count of bits minus two: at most 17 bits per delta.
unsigned edgeBits(std::initializer_list<int32_t> values) {
    // Starts at 2 because the field stores the width minus two and cannot express less. The
    // largest width, 17, is stored as 15 and spans -65536 to 65535 twips.
    unsigned n = 2;
    for (int32_t v : values) n = std::max(n, ByteWriter::signedBits(v));
    if (n > 17) throw FormatError(u"an edge is too long for its bit field");
    return n;
}

// Index bits for the records from `from` up to the next new style arrays: enough for every style of
// the arrays and for every index used (a file may name styles that it never defined).
std::pair<unsigned, unsigned> indexBits(const ShapeStyles& styles, const std::vector<ShapeRecord>& records, size_t from) {
    uint32_t maxFill = static_cast<uint32_t>(styles.fills.size());
    uint32_t maxLine = static_cast<uint32_t>(styles.lines.size());
    for (size_t i = from; i < records.size(); ++i) {
        const auto* s = std::get_if<StyleChange>(&records[i]);
        if (!s) continue;
        maxFill = std::max({maxFill, s->fill0.value_or(0), s->fill1.value_or(0)});
        maxLine = std::max(maxLine, s->line.value_or(0));
        // The break comes after this record's indexes were counted, because they are still written
        // with the old widths.
        if (s->newStyles) break;
    }
    const unsigned fill = ByteWriter::unsignedBits(maxFill), line = ByteWriter::unsignedBits(maxLine);
    // The widths are themselves written in 4 bits, so the highest index is 32767. A style array
    // may pass the 16-bit count check and still be too long here.
    if (fill > 15 || line > 15) throw FormatError(u"a style index is out of range");
    return {fill, line};
}

}  // namespace

void ShapeWriter::writeFillStyle(ByteWriter& out, const FillStyle& f, int shapeVersion) {
    out.u8(f.type);
    if (f.type == FillStyle::Solid) {
        color(out, f.color, shapeVersion);
    } else if (f.isGradient()) {
        out.matrix(f.matrix);
        // The count goes into a 4-bit field, where 16 would wrap to 0.
        if (f.gradient.records.size() > 15) throw FormatError(u"too many gradient colours");
        out.ubits(2, f.gradient.spreadMode);
        out.ubits(2, f.gradient.interpolationMode);
        out.ubits(4, static_cast<uint32_t>(f.gradient.records.size()));
        for (const auto& r : f.gradient.records) {
            out.u8(r.ratio);
            color(out, r.color, shapeVersion);
        }
        if (f.type == FillStyle::FocalRadialGradient) out.s16(f.gradient.focalPoint);
    } else if (f.isBitmap()) {
        out.u16(f.bitmapId);
        out.matrix(f.matrix);
    } else {
        throw FormatError(u"unknown fill style type");
    }
}

void ShapeWriter::writeStyles(ByteWriter& out, const ShapeStyles& s, int shapeVersion) {
    styleCount(out, s.fills.size(), shapeVersion >= 2);
    for (const auto& f : s.fills) writeFillStyle(out, f, shapeVersion);
    styleCount(out, s.lines.size(), true);
    for (const auto& l : s.lines) lineStyle(out, l, shapeVersion);
}

void ShapeWriter::writeShape(ByteWriter& out, const Shape& shape, int shapeVersion) {
    writeStyles(out, shape.styles, shapeVersion);
    auto [fillBits, lineBits] = indexBits(shape.styles, shape.records, 0);
    out.ubits(4, fillBits);
    out.ubits(4, lineBits);
    for (size_t i = 0; i < shape.records.size(); ++i) {
        const auto& record = shape.records[i];
        if (const auto* e = std::get_if<StraightEdge>(&record)) {
            out.ubits(2, 0b11);
            // An edge along one axis stores a single delta. For (0, 40) that is 7 signed bits, so
            // the width field holds 5, then come a 0 for "not general", a 1 for vertical, and 40.
            // An edge of (0, 0) takes the vertical form with a delta of 0.
            const bool general = e->dx != 0 && e->dy != 0;
            const unsigned n = general ? edgeBits({e->dx, e->dy}) : edgeBits({e->dx == 0 ? e->dy : e->dx});
            out.ubits(4, n - 2);
            out.ubits(1, general);
            if (general) {
                out.sbits(n, e->dx);
                out.sbits(n, e->dy);
            } else {
                const bool vertical = e->dx == 0;
                out.ubits(1, vertical);
                out.sbits(n, vertical ? e->dy : e->dx);
            }
        } else if (const auto* c = std::get_if<CurvedEdge>(&record)) {
            out.ubits(2, 0b10);
            // All four deltas share one width, so the longest decides it.
            const unsigned n = edgeBits({c->controlDx, c->controlDy, c->anchorDx, c->anchorDy});
            out.ubits(4, n - 2);
            out.sbits(n, c->controlDx);
            out.sbits(n, c->controlDy);
            out.sbits(n, c->anchorDx);
            out.sbits(n, c->anchorDy);
        } else {
            const auto& s = std::get<StyleChange>(record);
            // A move needs both coordinates; one alone does not set the flag.
            const bool move = s.moveX && s.moveY;
            const unsigned flags = (s.newStyles ? 0x10 : 0) | (s.line ? 0x08 : 0) | (s.fill1 ? 0x04 : 0) |
                                   (s.fill0 ? 0x02 : 0) | (move ? 0x01 : 0);
            // A style change without fields would read as the end of the shape.
            if (flags == 0) throw FormatError(u"a style change changes nothing");
            out.ubits(1, 0);
            out.ubits(5, flags);
            if (move) {
                // The move width is stored as it is, without the minus two of the edges, so 5 bits
                // allow up to 31.
                const unsigned n = std::max(ByteWriter::signedBits(*s.moveX), ByteWriter::signedBits(*s.moveY));
                if (n > 31) throw FormatError(u"a move is too long for its bit field");
                out.ubits(5, n);
                out.sbits(n, *s.moveX);
                out.sbits(n, *s.moveY);
            }
            if (s.fill0) out.ubits(fillBits, *s.fill0);
            if (s.fill1) out.ubits(fillBits, *s.fill1);
            if (s.line) out.ubits(lineBits, *s.line);
            if (s.newStyles) {
                writeStyles(out, *s.newStyles, shapeVersion);
                // Starts after this record, whose own indexes were already written with the
                // previous widths. The new widths go right behind the new arrays, where the reader
                // picks them up.
                std::tie(fillBits, lineBits) = indexBits(*s.newStyles, shape.records, i + 1);
                out.ubits(4, fillBits);
                out.ubits(4, lineBits);
            }
        }
    }
    // One 0 bit for "not an edge" and five clear flags.
    out.ubits(6, 0);  // end of shape
    out.align();
}

}  // namespace flash::swf
