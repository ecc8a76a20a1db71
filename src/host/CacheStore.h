// The file cache "gamecache" of one run: the file of a key, the downloads kept with their trailer,
// and the whole folder's size, clearing and pruning. Its asynchronous writes belong to the run:
// once the store is gone, a write it left that has not closed is dropped.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "flash/filesystem/File.h"
#include "flash/utils/ByteArray.h"

namespace host {

class CacheStore {
public:
    using FilePtr = std::shared_ptr<flash::filesystem::File>;

    static constexpr double TTL_MS = 259200000;         // "ttl|" keys: three days
    static constexpr double TTL1_MS = 86400000;         // "ttl1|" keys: one day
    static constexpr double PRUNE_AGE_MS = 2592000000;  // every file: thirty days

    FilePtr dir() const;
    // The file of a key in a folder of the cache ("dl", or "swf" for patched movies).
    FilePtr fileFor(std::u16string_view key, std::u16string_view folder = u"dl") const;
    // A file by its place below the cache folder ("missing.txt", "soft/...").
    FilePtr file(std::u16string_view below) const;

    // A download stored with its length and checksum (CacheRecord); a damaged one is deleted and none.
    std::optional<flash::utils::Bytes> readRecord(const FilePtr& file) const;
    // The download of a key; a "ttl|" or "ttl1|" key older than its limit is deleted first.
    std::optional<flash::utils::Bytes> get(std::u16string_view key, double nowMs) const;
    // Sealed and written on a later turn of the loop.
    void put(std::u16string_view key, std::span<const uint8_t> bytes) const;
    void del(std::u16string_view key) const;
    // Bytes written as they are on a later turn, while this store lives.
    void writeLater(const FilePtr& target, flash::utils::Bytes bytes) const;
    // The same for bytes that others read too: never changed while shared.
    void writeLater(const FilePtr& target, std::shared_ptr<const flash::utils::Bytes> bytes) const;

    // Bytes of every file below the folder; a failure of the listing reaches the caller.
    double size() const;
    // Deletes the folder; false when it stayed.
    bool clear() const;
    // Deletes files older than thirty days and every leftover temporary file; the count deleted.
    int64_t prune(double nowMs) const;

private:
    std::shared_ptr<const char> life_ = std::make_shared<const char>(0);
};

}  // namespace host
