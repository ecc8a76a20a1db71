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

// The runtime's readers of outside bytes pass the cap of their use (MemoryLimits, or the size a
// format announces); without one, the phone-sized cap of unpacked bytes holds.
inline constexpr size_t kDefaultOutputCap = MemoryLimits::UNCOMPRESSED_BYTES;

// Inflates a zlib (RFC 1950) or raw deflate (RFC 1951) stream. Output beyond `cap` bytes or a
// damaged stream throws; a stream that ends early throws unless Truncation::Accept, which keeps
// what was decoded. `consumed`, when given, receives the number of input bytes used.
Bytes inflate(std::span<const uint8_t> data, Wrapper wrapper, size_t cap = kDefaultOutputCap,
              Truncation truncation = Truncation::Reject, size_t* consumed = nullptr);
Bytes deflate(std::span<const uint8_t> data, Wrapper wrapper, int level = 6);

// The classic LZMA-alone layout: 5 property bytes, 8-byte little-endian size (all ones: unknown,
// stream ends with an end marker), then the raw stream.
Bytes lzmaDecodeAlone(std::span<const uint8_t> stream, size_t cap = kDefaultOutputCap,
                      Truncation truncation = Truncation::Reject);
// The same from separate parts (the layout of compressed movies: properties, then the raw stream).
Bytes lzmaDecode(std::span<const uint8_t> properties, std::span<const uint8_t> raw, uint64_t unpackedSize,
                 size_t cap = kDefaultOutputCap, Truncation truncation = Truncation::Reject);
// Encodes in the LZMA-alone layout with a known size.
Bytes lzmaEncodeAlone(std::span<const uint8_t> data, uint32_t preset = 6);

// The CRC-32 of zlib and gzip over the bytes.
uint32_t crc32(std::span<const uint8_t> data);

}  // namespace flash::utils
