/*
 * Parses a shape definition: the style arrays first, then a bit-packed run of edge and
 * style-change records up to an all-zero end record. Field widths are part of the data, so
 * `readShape` carries the current index widths along and replaces them whenever a record brings
 * new style arrays. The shape version travels through every helper and decides whether colours
 * have alpha, how counts are stored and which line style form is read. Deltas and indexes are
 * stored as read, without checking indexes against the arrays.
 */
#include "flash/swf/ShapeReader.h"

#include "flash/core/NumberText.h"
#include "flash/swf/FormatError.h"

namespace flash::swf {
namespace {

Rgba color(ByteReader& in, int shapeVersion) {
    return shapeVersion >= 3 ? in.rgba() : in.rgb();
}

Gradient gradient(ByteReader& in, int shapeVersion, bool focal) {
    Gradient g;
    g.spreadMode = static_cast<uint8_t>(in.ubits(2));
    g.interpolationMode = static_cast<uint8_t>(in.ubits(2));
    // Four bits allow at most 15 colours, the same limit that the writer enforces.
    const unsigned count = in.ubits(4);
    for (unsigned i = 0; i < count; ++i) {
        GradientRecord r;
        r.ratio = in.u8();
        r.color = color(in, shapeVersion);
        g.records.push_back(r);
    }
    if (focal) g.focalPoint = in.s16();
    return g;
}

LineStyle lineStyle(ByteReader& in, int shapeVersion) {
    LineStyle l;
    l.width = in.u16();
    if (shapeVersion < 4) {
        l.color = color(in, shapeVersion);
        return l;
    }
    const auto flags = static_cast<uint16_t>(in.ubits(16));
    // The fill bit is dropped from the stored flags so that `fill` alone says whether there is
    // one. Flags 0x2800 are kept as 0x2000, with a miter limit and then a fill style read after
    // them.
    l.flags = flags & ~LineStyle::kHasFill;
    if ((flags & LineStyle::kJoinMask) == LineStyle::kMiterJoin) l.miterLimit = in.u16();
    if (flags & LineStyle::kHasFill)
        l.fill = ShapeReader::readFillStyle(in, shapeVersion);
    else
        l.color = in.rgba();
    return l;
}

size_t styleCount(ByteReader& in, bool extended) {
    size_t n = in.u8();
    // 0xFF announces a 16-bit count only in the extended form; otherwise it simply means 255
    // styles.
    if (n == 0xFF && extended) n = in.u16();
    return n;
}

}  // namespace

FillStyle ShapeReader::readFillStyle(ByteReader& in, int shapeVersion) {
    FillStyle f;
    f.type = in.u8();
    if (f.type == FillStyle::Solid) {
        f.color = color(in, shapeVersion);
    } else if (f.isGradient()) {
        f.matrix = in.matrix();
        f.gradient = gradient(in, shapeVersion, f.type == FillStyle::FocalRadialGradient);
    } else if (f.isBitmap()) {
        f.bitmapId = in.u16();
        f.matrix = in.matrix();
    } else {
        throw FormatError(u"unknown fill style type " + intToString(f.type));
    }
    return f;
}

ShapeStyles ShapeReader::readStyles(ByteReader& in, int shapeVersion) {
    ShapeStyles s;
    const size_t fills = styleCount(in, shapeVersion >= 2);
    for (size_t i = 0; i < fills; ++i) s.fills.push_back(readFillStyle(in, shapeVersion));
    const size_t lines = styleCount(in, true);
    for (size_t i = 0; i < lines; ++i) s.lines.push_back(lineStyle(in, shapeVersion));
    return s;
}

Shape ShapeReader::readShape(ByteReader& in, int shapeVersion) {
    Shape shape;
    shape.styles = readStyles(in, shapeVersion);
    unsigned fillBits = in.ubits(4);
    unsigned lineBits = in.ubits(4);
    for (;;) {
        if (in.ubits(1)) {
            const bool straight = in.ubits(1);
            // The field holds the width minus two, so deltas take 2 to 17 bits.
            const unsigned n = in.ubits(4) + 2;
            if (straight) {
                StraightEdge e;
                // The first bit set means both deltas follow. Otherwise one more bit picks the
                // axis, 1 for vertical and 0 for horizontal, and the other delta stays 0.
                if (in.ubits(1)) {
                    e.dx = in.sbits(n);
                    e.dy = in.sbits(n);
                } else if (in.ubits(1)) {
                    e.dy = in.sbits(n);
                } else {
                    e.dx = in.sbits(n);
                }
                shape.records.emplace_back(e);
            } else {
                CurvedEdge e;
                e.controlDx = in.sbits(n);
                e.controlDy = in.sbits(n);
                e.anchorDx = in.sbits(n);
                e.anchorDy = in.sbits(n);
                shape.records.emplace_back(e);
            }
            continue;
        }
        const unsigned flags = in.ubits(5);
        if (flags == 0) break;  // end of shape
        StyleChange c;
        if (flags & 0x01) {
            const unsigned n = in.ubits(5);
            c.moveX = in.sbits(n);
            c.moveY = in.sbits(n);
        }
        // Indexes are read with the widths in force before this record, even if it also brings new
        // styles. The new widths follow the new arrays and apply from the next record on.
        if (flags & 0x02) c.fill0 = in.ubits(fillBits);
        if (flags & 0x04) c.fill1 = in.ubits(fillBits);
        if (flags & 0x08) c.line = in.ubits(lineBits);
        if (flags & 0x10) {
            c.newStyles = readStyles(in, shapeVersion);
            fillBits = in.ubits(4);
            lineBits = in.ubits(4);
        }
        shape.records.emplace_back(std::move(c));
    }
    // Leaves the reader on a byte boundary, since the end record can stop in the middle of a byte.
    in.align();
    return shape;
}

}  // namespace flash::swf
