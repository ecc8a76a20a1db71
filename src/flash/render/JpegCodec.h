// JPEG to BitmapData (libjpeg-turbo); decoding never trusts the bytes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

#include "flash/display/BitmapData.h"

namespace flash::render {

class JpegCodec {
public:
    static bool looksLikeJpeg(const uint8_t* data, size_t size);
    // An opaque bitmap, or null for bytes that are no JPEG or an image beyond BitmapData's limits.
    static std::shared_ptr<display::BitmapData> decode(const uint8_t* data, size_t size);
};

}  // namespace flash::render
