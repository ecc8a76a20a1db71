/*
 * Paints a dusk landscape by formula and encodes it in memory as a JPEG. Every pixel is computed
 * from its position as a fraction of the width and height, so the same scene comes out at any
 * size. The encoder pulls the picture row by row, and publishing encodes it once and gives every
 * platform the same bytes.
 */
#include "gameserver/LoadingBackground.h"

// jpeglib needs stdio first.
#include <cstdio>

#include <jpeglib.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "gameserver/VersionTables.h"

namespace gameserver {
namespace {

struct Rgb {
    double r, g, b;
};

Rgb mix(Rgb a, Rgb b, double t) {
    // Callers pass factors outside 0..1 and rely on this clamp; it also keeps each channel between
    // its two end colours, so the later cast to a byte stays in range.
    t = std::clamp(t, 0.0, 1.0);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Sky from night blue to a warm horizon, a low sun, two ridges and a keep on the near one.
Rgb pixel(double x, double y) {
    const Rgb night{26, 38, 74}, horizon{214, 128, 64}, sun{255, 226, 150};
    // Full horizon colour is reached at 0.62 of the height; at y = 0.31 the factor is 0.5, which
    // gives red 26 + 188 * 0.5 = 120.
    Rgb c = mix(night, horizon, y / 0.62);
    // The 0.6 matches the 1000 x 600 shape: a radius of 0.07 is 70 pixels both across and down, so
    // the sun is round.
    const double dx = x - 0.68, dy = (y - 0.5) * 0.6;
    const double d = std::sqrt(dx * dx + dy * dy);
    if (d < 0.07) c = sun;
    else if (d < 0.16) c = mix(sun, c, (d - 0.07) / 0.09);
    const double far = 0.58 + 0.04 * std::sin(x * 9.0) + 0.02 * std::sin(x * 23.0);
    const double near = 0.7 + 0.05 * std::sin(x * 5.0 + 1.3) + 0.015 * std::sin(x * 31.0);
    // Above near - 0.13 the wall stands only in every other strip 0.005 wide, which cuts the
    // battlements: 5 pixels of wall, 5 of gap at width 1000.
    const bool keep = x > 0.2 && x < 0.27 && y > near - 0.16 && (y > near - 0.13 || std::fmod(x * 200, 2) < 1);
    const bool tower = x > 0.225 && x < 0.245 && y > near - 0.22;
    // Tested before the far ridge, so the near ridge and the keep cover it. Above the ridge line
    // the factor is negative and clamps to 0, which paints the keep in one flat colour.
    if (y > near || keep || tower) return mix(Rgb{30, 22, 30}, Rgb{12, 10, 16}, (y - near) / 0.3);
    if (y > far) return mix(Rgb{88, 54, 70}, Rgb{60, 40, 58}, (y - far) / 0.15);
    return c;
}

}  // namespace

std::string LoadingBackground::jpeg(int width, int height) {
    if (width <= 0 || height <= 0) throw std::invalid_argument("gameserver: a background needs a size");
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    // The error manager has to be in place before the compressor is created, since creation can
    // already report errors.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on the input colour space, so that is set first; the quality comes
    // after, or the defaults would overwrite it.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 85, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row(static_cast<size_t>(width) * 3);
    while (info.next_scanline < info.image_height) {
        const double y = static_cast<double>(info.next_scanline) / height;
        for (int x = 0; x < width; ++x) {
            const Rgb c = pixel(static_cast<double>(x) / width, y);
            row[x * 3] = static_cast<unsigned char>(c.r);
            row[x * 3 + 1] = static_cast<unsigned char>(c.g);
            row[x * 3 + 2] = static_cast<unsigned char>(c.b);
        }
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    // The buffer's final address and size are written here, so neither may be read earlier. The
    // library allocates the buffer with malloc and leaves it to the caller, hence the copy and
    // std::free below.
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::string out(reinterpret_cast<const char*>(buffer), size);
    std::free(buffer);
    return out;
}

std::string LoadingBackground::path(const Platform& platform) {
    return VersionTables::resourceRoot(platform) + kFile;
}

void LoadingBackground::publish(ResourceSite& site, const std::vector<Platform>& platforms) {
    const std::string picture = jpeg();
    for (const Platform& p : platforms) site.publish(path(p), picture);
}

}  // namespace gameserver
