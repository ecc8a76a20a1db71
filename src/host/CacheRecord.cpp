/*
 * Seals a download by appending a trailer and opens it again only when that trailer agrees with
 * the bytes before it. Both directions build numbers byte by byte, so the layout does not depend
 * on the processor.
 */
#include "host/CacheRecord.h"

#include <algorithm>

#include "flash/utils/Compression.h"

namespace host {
namespace {

constexpr uint8_t kMagic[4] = {'V', 'D', 'L', '1'};

uint64_t readLittle(const uint8_t* at, int bytes) {
    uint64_t v = 0;
    // Widened before the shift, since a plain int could not take shifts of up to 56 bits.
    for (int i = 0; i < bytes; ++i) v |= uint64_t(at[i]) << (8 * i);
    return v;
}

void writeLittle(flash::utils::Bytes& out, uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

}  // namespace

flash::utils::Bytes CacheRecord::seal(std::span<const uint8_t> bytes) {
    flash::utils::Bytes out;
    out.reserve(bytes.size() + TRAILER);
    out.assign(bytes.begin(), bytes.end());
    out.insert(out.end(), std::begin(kMagic), std::end(kMagic));
    writeLittle(out, bytes.size(), 8);
    writeLittle(out, flash::utils::crc32(bytes), 4);
    return out;
}

std::optional<flash::utils::Bytes> CacheRecord::open(flash::utils::Bytes record) {
    // Guards the subtraction below, which would wrap round for a shorter record. A sealed empty
    // download is exactly 16 bytes and passes.
    if (record.size() < TRAILER) return std::nullopt;
    const size_t size = record.size() - TRAILER;
    const uint8_t* trailer = record.data() + size;
    // The mark and the length are compared first, so the checksum runs over the whole download
    // only when both fit.
    if (!std::equal(std::begin(kMagic), std::end(kMagic), trailer)) return std::nullopt;
    if (readLittle(trailer + 4, 8) != size) return std::nullopt;
    if (readLittle(trailer + 12, 4) != flash::utils::crc32(std::span(record).first(size))) return std::nullopt;
    // Cutting off the trailer leaves the download in the buffer that came in, without a second
    // copy.
    record.resize(size);
    return record;
}

}  // namespace host
