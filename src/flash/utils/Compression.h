// zlib, raw deflate and LZMA over whole buffers, with output caps so hostile streams cannot
// exhaust memory. Failures throw IOError.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "flash/utils/MemoryLimits.h"

namespace flash::utils {

using Bytes = std::vector<uint8_t>;

enum class Wrapper { Zlib, Raw };
enum class Truncation { Reject, Accept };

// What a caller knows of the output: `size`, when a header announces it, is the room of one pass
// (a stream that turns out larger is unpacked again under the cap, as one without a size);
// `headroom` bytes are left before the output for the caller's own header, their value unspecified.
struct Room {
    size_t size = 0;
    size_t headroom = 0;
};

// The runtime's readers of outside bytes pass the cap of their use (MemoryLimits, or the size a
// format announces); without one, the phone-sized cap of unpacked bytes holds.
inline constexpr size_t kDefaultOutputCap = MemoryLimits::UNCOMPRESSED_BYTES;

// Inflates a zlib (RFC 1950) or raw deflate (RFC 1951) stream. Output beyond `cap` bytes or a
// damaged stream throws; a stream that ends early throws unless Truncation::Accept, which keeps
// what was decoded. `consumed`, when given, receives the number of input bytes used.
// Without a size, a whole stream is unpacked in one pass into room of the cap, which costs no
// memory where it is not written.
Bytes inflate(std::span<const uint8_t> data, Wrapper wrapper, size_t cap = kDefaultOutputCap,
              Truncation truncation = Truncation::Reject, size_t* consumed = nullptr);
Bytes inflate(std::span<const uint8_t> data, Wrapper wrapper, size_t cap, Room room,
              Truncation truncation = Truncation::Reject);
Bytes deflate(std::span<const uint8_t> data, Wrapper wrapper, int level = 6);

// The classic LZMA-alone layout: 5 property bytes, 8-byte little-endian size (all ones: unknown,
// stream ends with an end marker), then the raw stream.
Bytes lzmaDecodeAlone(std::span<const uint8_t> stream, size_t cap = kDefaultOutputCap,
                      Truncation truncation = Truncation::Reject);
// The same from separate parts (the layout of compressed movies: properties, then the raw stream),
// without copying the stream; the output after `headroom` bytes as Room says.
Bytes lzmaDecode(std::span<const uint8_t> properties, std::span<const uint8_t> raw, uint64_t unpackedSize,
                 size_t cap = kDefaultOutputCap, Truncation truncation = Truncation::Reject, size_t headroom = 0);
// Encodes in the LZMA-alone layout with a known size.
Bytes lzmaEncodeAlone(std::span<const uint8_t> data, uint32_t preset = 6);

// The CRC-32 of zlib and gzip, and the Adler-32 of zlib, over the bytes.
uint32_t crc32(std::span<const uint8_t> data);
uint32_t adler32(std::span<const uint8_t> data);

}  // namespace flash::utils
