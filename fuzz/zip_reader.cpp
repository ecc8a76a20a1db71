// The ZIP reader on outside bytes, with small limits.
#include <cstddef>
#include <cstdint>

#include "flash/core/Error.h"
#include "flash/zip/ZipArchive.h"

// Runs the ZIP reader on arbitrary bytes under small entry, size and count limits; an IOError is a
// normal rejection, while other exceptions escape.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    flash::zip::ZipArchive::Limits limits;
    limits.maxEntryBytes = 8 << 20;
    limits.maxTotalBytes = 16 << 20;
    limits.maxEntries = 1024;
    try {
        flash::zip::ZipArchive::read(std::span(data, size), limits);
    } catch (const flash::IOError&) {
    }
    return 0;
}
