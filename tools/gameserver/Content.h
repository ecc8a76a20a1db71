// What the stand-in makes up for its answers: filler of a chosen size, content types, query values,
// zlib streams and XML attribute text.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace gameserver {

// size bytes of a fixed pattern, the same on every call, so a test can compare what arrived.
std::string filledBytes(size_t size);

// The content type for a file name by its extension; unknown kinds are plain bytes.
std::string contentTypeFor(std::string_view path);

// A value percent-encoded for an address query: every byte but letters, digits and the kept
// characters becomes "%XX" (upper-case hexadecimal digits).
std::string percentEncode(std::string_view text, std::string_view kept = "-._~");

// One complete zlib stream of the bytes. Throws std::runtime_error when zlib fails.
std::string zlibCompressed(std::string_view bytes);

// Text for an XML attribute value between double quotes.
std::string xmlAttribute(std::string_view text);

}  // namespace gameserver
