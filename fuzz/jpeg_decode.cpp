// JPEG bytes from outside (backgrounds, movie art) into a BitmapData: never a crash.
#include <cstddef>
#include <cstdint>

#include "flash/render/JpegCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (auto bd = flash::render::JpegCodec::decode(data, size)) (void)bd->getPixel32(0, 0);
    return 0;
}
