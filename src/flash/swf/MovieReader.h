// Reads a movie from its bytes: file header, body decompression with caps, frame header, tags.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "flash/swf/Movie.h"
#include "flash/utils/MemoryLimits.h"

namespace flash::swf {

class MovieReader {
public:
    // No movie body may unpack beyond this, whatever its header claims.
    static constexpr size_t kMaxBodyBytes = utils::MemoryLimits::MOVIE_BODY;

    struct Body {
        Form form = Form::Uncompressed;
        uint8_t version = 0;
        uint32_t declaredLength = 0;  // the header's length field
        std::vector<uint8_t> bytes;   // Unpacking::headroom bytes, then everything after the 8-byte header, unpacked
        bool cut = false;             // the compressed stream broke off: `bytes` is what came before
    };

    // How a caller unpacks: the cap of the body; whether the header's length bounds the body (the
    // runtime's reading) or only gives the room of the first pass (the host's patch, which keeps
    // whatever the stream holds); whether a broken stream keeps what came before; and room left
    // before the body for a header of the caller's.
    struct Unpacking {
        size_t cap = kMaxBodyBytes;
        bool lengthBoundsBody = true;
        bool keepPart = true;
        size_t headroom = 0;
    };

    // True when the bytes start with one of the three signatures.
    static bool looksLikeMovie(std::span<const uint8_t> bytes);
    // The unpacked body. A body may not unpack beyond the header's length; a shorter one is kept,
    // and so is the part before the fault of a compressed stream that breaks off or is damaged
    // (none unpacked at all is a FormatError). A length below 8 states none: the body is what the
    // data holds, up to the cap.
    static Body unpack(std::span<const uint8_t> bytes) { return unpack(bytes, Unpacking{}); }
    static Body unpack(std::span<const uint8_t> bytes, const Unpacking& how);
    // The whole movie; every failure is a FormatError with a clear message. A movie whose bytes
    // break off is read up to the break (Movie::damage says where).
    static Movie read(std::span<const uint8_t> bytes);
};

}  // namespace flash::swf
