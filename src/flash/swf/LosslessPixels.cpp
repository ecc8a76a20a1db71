/*
 * Unpacks a lossless bitmap's zlib data and converts its three stored formats to one 32-bit value
 * per pixel. The size is checked first, then the exact byte count of colour table and padded rows
 * is worked out, and that count both caps the unpacking and is the least it must yield. The pixel
 * loops rely on this and do no bounds checks of their own, except for palette indexes.
 */
#include "flash/swf/LosslessPixels.h"

#include <algorithm>

#include "flash/swf/FormatError.h"
#include "flash/utils/Compression.h"

namespace flash::swf {
namespace {

// Stored colours of the version with alpha are premultiplied.
uint32_t straight(uint8_t a, uint8_t r, uint8_t g, uint8_t b) {
    // Avoids dividing by zero below; a fully transparent pixel keeps no colour.
    if (a == 0) return 0;
    if (a < 255) {
        // Undoes the premultiplication, rounding to nearest: with a = 128, c = 64 gives (16320 +
        // 64) / 128 = 128. A component larger than its alpha would exceed 255 (c = 200 gives 398)
        // and spill into the neighbouring channel, hence the cap.
        auto un = [a](uint8_t c) { return static_cast<uint32_t>(std::min(255, (c * 255 + a / 2) / a)); };
        return uint32_t(a) << 24 | un(r) << 16 | un(g) << 8 | un(b);
    }
    return 0xFF000000u | uint32_t(r) << 16 | uint32_t(g) << 8 | b;
}

}  // namespace

LosslessPixels LosslessPixels::decode(const DefineBitsLossless& bits) {
    LosslessPixels out;
    out.width = bits.width;
    out.height = bits.height;
    out.transparent = bits.version >= 2;
    // Both limits apply: 8191 by 2048 is 16775168 pixels and passes, 8191 by 2049 is 16783359 and
    // does not.
    if (out.width < 1 || out.height < 1 || out.width > kMaxSide || out.height > kMaxSide ||
        int64_t(out.width) * out.height > kMaxPixels)
        throw FormatError(u"a bitmap's size is beyond the runtime's limits");
    const size_t w = static_cast<size_t>(out.width), h = static_cast<size_t>(out.height);
    const bool alpha = out.transparent;
    size_t tableBytes = 0, rowBytes = 0;
    switch (bits.format) {
        case 3:
            // The stored size is one less than the number of entries, so 255 means 256 colours.
            tableBytes = (size_t(bits.colorTableSize) + 1) * (alpha ? 4 : 3);
            // Rows are padded to a multiple of 4 bytes: a width of 5 takes 8.
            rowBytes = (w + 3) & ~size_t(3);
            break;
        case 4: rowBytes = (w * 2 + 3) & ~size_t(3); break;
        case 5: rowBytes = w * 4; break;
        default: throw FormatError(u"unknown bitmap format");
    }
    const size_t expected = tableBytes + rowBytes * h;
    utils::Bytes data;
    try {
        // The expected size is the cap: nothing beyond the image is ever unpacked.
        data = utils::inflate(bits.data, utils::Wrapper::Zlib, expected);
    } catch (const FormatError&) {
        throw;
    } catch (const Error& e) {
        throw FormatError(u"a bitmap's pixels cannot be unpacked (" + e.message() + u")");
    }
    if (data.size() < expected) throw FormatError(u"a bitmap's pixels end before the image does");

    out.argb.resize(w * h);
    const uint8_t* table = data.data();
    const uint8_t* rows = data.data() + tableBytes;
    for (size_t y = 0; y < h; ++y) {
        const uint8_t* row = rows + y * rowBytes;
        uint32_t* dst = out.argb.data() + y * w;
        for (size_t x = 0; x < w; ++x) {
            if (bits.format == 3) {
                const size_t index = row[x];
                // `colorTableSize` is itself the last valid index, hence > and not >=.
                if (index > bits.colorTableSize) {
                    dst[x] = 0;  // an index past the table shows nothing
                    continue;
                }
                // Table entries keep alpha last, while the 32-bit format below keeps it first.
                const uint8_t* c = table + index * (alpha ? 4 : 3);
                dst[x] = alpha ? straight(c[3], c[0], c[1], c[2]) : straight(255, c[0], c[1], c[2]);
            } else if (bits.format == 4) {
                // Two bytes, high one first, with 5 bits per channel. Repeating the top bits at
                // the bottom spreads 0..31 over 0..255: 31 becomes 255 and 16 becomes 132.
                const unsigned v = unsigned(row[2 * x]) << 8 | row[2 * x + 1];
                auto five = [](unsigned c) { return uint8_t((c << 3) | (c >> 2)); };
                dst[x] = straight(255, five((v >> 10) & 31), five((v >> 5) & 31), five(v & 31));
            } else {
                const uint8_t* p = row + 4 * x;
                dst[x] = straight(alpha ? p[0] : 255, p[1], p[2], p[3]);
            }
        }
    }
    return out;
}

}  // namespace flash::swf
