// PNG bytes from outside (downloads, movie art) into a BitmapData: never a crash, never unbounded memory.
#include <cstddef>
#include <cstdint>

#include "flash/render/PngCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (auto bd = flash::render::PngCodec::decode(data, size)) (void)bd->getPixel32(0, 0);
    return 0;
}
