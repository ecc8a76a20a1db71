// PNG to and from BitmapData (libpng); decoding never trusts the bytes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "flash/display/BitmapData.h"

namespace flash::render {

class PngCodec {
public:
    static bool looksLikePng(const uint8_t* data, size_t size);
    // A transparent bitmap, or null for bytes that are no PNG or an image beyond BitmapData's limits.
    static std::shared_ptr<display::BitmapData> decode(const uint8_t* data, size_t size);
    // An opaque bitmap encodes without an alpha channel.
    static std::vector<uint8_t> encode(const display::BitmapData& bitmap);
    // IOError when the file cannot be written.
    static void writeFile(const display::BitmapData& bitmap, const std::string& path);
};

}  // namespace flash::render
