// The byte work of the movie patch: movie forms, the signature of received bytes, the body's
// decompression and the scan that turns every stored "loadBytes" name into "loadByteZ".
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "flash/utils/MemoryLimits.h"

namespace host {

struct MoviePatcher {
    using Bytes = std::vector<uint8_t>;

    // No movie body of the game comes near this; a stream that inflates beyond it is refused
    // rather than allowed to take the phone's memory.
    static constexpr size_t MAX_BODY = flash::utils::MemoryLimits::MOVIE_BODY;

    // A patched movie, or none (no match: the input serves as it is).
    struct Patched {
        Bytes movie;
        size_t matches = 0;
    };

    // At least 17 bytes with "WS" at offsets 1 and 2.
    static bool looksLikeMovie(std::span<const uint8_t> input);
    // "v3:<length>:<CRC-32><Adler-32>" of every byte as received, each eight hexadecimal digits.
    static std::u16string signature(std::span<const uint8_t> input);
    // The body by the form byte, through the movie reader's unpacking: FWS as is, CWS inflated,
    // ZWS through LZMA, whatever the header's length says. Throws flash::IOError with the
    // decompressor's text on a damaged stream or one beyond `cap`; std::invalid_argument for an
    // unknown form byte.
    static Bytes body(std::span<const uint8_t> input, size_t cap = MAX_BODY);
    // The body unpacked straight into its uncompressed movie, patched in place: the one copy of
    // the body that the patch holds. Throws as `body`.
    static Patched patch(std::span<const uint8_t> input, size_t cap = MAX_BODY);
    // Patches every match in place (NameScan), at every start where the ten bytes fit; returns the count.
    static size_t patchBody(std::span<uint8_t> body);
    // "FWS", the input's version, the real length, the body.
    static Bytes uncompressedMovie(uint8_t version, const Bytes& body);
    // A stored output as uncompressedMovie made it: FWS, and a length field equal to its size
    // (a copy cut short, or one whose header was damaged, is not).
    static bool isWholeOutput(std::span<const uint8_t> stored);
};

}  // namespace host
