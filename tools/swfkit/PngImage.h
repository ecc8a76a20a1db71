// A PNG file decoded to straight (not premultiplied) RGBA pixels, for bitmaps in movies.
#pragma once
#include <cstdint>
#include <filesystem>
#include <vector>

namespace swfkit {

struct PngImage {
    uint32_t width = 0, height = 0;
    std::vector<uint8_t> rgba;  // 4 bytes per pixel, rows top to bottom

    // Throws std::runtime_error naming the file when it cannot be read or decoded.
    static PngImage read(const std::filesystem::path& file);
};

}  // namespace swfkit
