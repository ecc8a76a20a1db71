// How much one outside input may take once received or unpacked, sized for a phone: a hostile or
// broken stream is refused at these sizes instead of taking the device's memory.
#pragma once
#include <cstddef>

namespace flash::utils {

struct MemoryLimits {
    // A movie's unpacked body, whatever its header claims (the game's largest is far below).
    static constexpr size_t MOVIE_BODY = size_t(128) << 20;
    // One HTTP answer as received (a compressed movie, a table, a picture).
    static constexpr size_t HTTP_ANSWER = size_t(32) << 20;
    // What ByteArray.uncompress may produce (tables, configuration packs, packed records).
    static constexpr size_t UNCOMPRESSED_BYTES = size_t(64) << 20;
    // A text made from a count that game code passes (repeats, padding): 64 Mi units, 128 MiB.
    static constexpr size_t TEXT_UNITS = size_t(64) << 20;
    // A byte array grown by game code (its length set, a write far past its end): room for the
    // largest movie body and more.
    static constexpr size_t BYTE_ARRAY = size_t(256) << 20;
    // The elements of one array: ours are dense, so a length that game code sets takes them all.
    static constexpr size_t ARRAY_ELEMENTS = size_t(4) << 20;
};

}  // namespace flash::utils
