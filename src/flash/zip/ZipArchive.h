// A ZIP archive read from memory: its entries' uncompressed bytes in stored order (stored or
// deflated entries only), within size limits so that a hostile archive cannot exhaust memory.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "flash/events/EventDispatcher.h"
#include "flash/utils/ByteArray.h"

namespace flash::zip {

struct ZipEntry {
    std::u16string name;
    bool isDirectory = false;
    std::shared_ptr<utils::ByteArray> data;  // the uncompressed bytes
};

class ZipArchive : public events::EventDispatcher {
public:
    struct Limits {
        size_t maxEntries = 65536;
        size_t maxEntryBytes = size_t(64) << 20;
        size_t maxTotalBytes = size_t(256) << 20;
    };

    // Reads every entry now; a damaged archive, an entry whose size or checksum does not match
    // what the archive says, an encrypted entry, another compression method or a limit passed is
    // an IOError. Synchronous.
    static std::vector<ZipEntry> read(std::span<const uint8_t> archive, const Limits& limits);
    static std::vector<ZipEntry> read(std::span<const uint8_t> archive) { return read(archive, Limits{}); }

    // Reads the archive (failures throw as read does) and reports "complete" on a later turn of
    // the loop, after which entries() holds what was read.
    void loadBytes(const utils::ByteArray& archive);
    const std::vector<ZipEntry>& entries() const { return entries_; }
    void setLimits(const Limits& limits) { limits_ = limits; }

private:
    std::vector<ZipEntry> entries_;
    Limits limits_;
};

}  // namespace flash::zip
