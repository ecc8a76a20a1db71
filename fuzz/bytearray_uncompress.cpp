// ByteArray.uncompress of outside bytes, zlib and raw deflate, with a small output cap.
#include <cstddef>
#include <cstdint>

#include "flash/core/Error.h"
#include "flash/utils/ByteArray.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    flash::utils::ByteArray::setUncompressLimit(16 << 20);
    for (const char16_t* algorithm : {u"zlib", u"deflate"}) {
        auto b = flash::utils::ByteArray::fromBytes(std::span(data, size));
        try {
            b->uncompress(algorithm);
        } catch (const flash::IOError&) {
        }
    }
    return 0;
}
