// A download as the host cache keeps it on disk: its bytes, then a trailer of their length and
// CRC-32, so that a copy cut short or changed on disk reads as none instead of as a download.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "flash/utils/ByteArray.h"

namespace host {

struct CacheRecord {
    // "VDL1", the length as 64 bits and the CRC-32 as 32 bits, little-endian.
    static constexpr size_t TRAILER = 16;

    static flash::utils::Bytes seal(std::span<const uint8_t> bytes);
    // The bytes of a whole record, without the trailer; none for anything else.
    static std::optional<flash::utils::Bytes> open(flash::utils::Bytes record);
};

}  // namespace host
