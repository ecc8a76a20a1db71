// LZMA-alone decoding of outside bytes through ByteArray, with a small output cap.
#include <cstddef>
#include <cstdint>

#include "flash/core/Error.h"
#include "flash/utils/ByteArray.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    flash::utils::ByteArray::setUncompressLimit(16 << 20);
    auto b = flash::utils::ByteArray::fromBytes(std::span(data, size));
    try {
        b->uncompress(u"lzma");
    } catch (const flash::IOError&) {
    }
    return 0;
}
