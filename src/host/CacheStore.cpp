/*
 * Keeps downloads as sealed records in files named after their keys, and looks after the folder
 * that holds them. get drops an expired file and then reads through readRecord; put seals the
 * bytes and leaves them to a later write, so a get right after a put may still find the earlier
 * file or none. No content is held here between calls: the files are the state, and their
 * modification dates give the age that expiry and pruning go by.
 */
#include "host/CacheStore.h"

#include "host/CacheFiles.h"
#include "host/CacheNames.h"
#include "host/CacheRecord.h"

namespace host {

using flash::filesystem::File;
using flash::utils::Bytes;

namespace {

bool startsWith(std::u16string_view text, std::u16string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

}  // namespace

CacheStore::FilePtr CacheStore::dir() const { return File::applicationStorageDirectory()->resolvePath(u"gamecache"); }

CacheStore::FilePtr CacheStore::fileFor(std::u16string_view key, std::u16string_view folder) const {
    return dir()->resolvePath(CacheNames::fileFor(key, folder));
}

CacheStore::FilePtr CacheStore::file(std::u16string_view below) const { return dir()->resolvePath(below); }

std::optional<Bytes> CacheStore::readRecord(const FilePtr& file) const {
    auto record = CacheFiles::read(file);
    if (!record) return std::nullopt;
    auto bytes = CacheRecord::open(std::move(*record));
    if (!bytes) CacheFiles::remove(file);  // cut short or damaged: fetched again
    return bytes;
}

std::optional<Bytes> CacheStore::get(std::u16string_view key, double nowMs) const {
    const auto file = fileFor(key);
    // Zero means no limit at this point: the file of any other key stays until it is deleted,
    // pruned or cleared.
    const double limit = startsWith(key, u"ttl|") ? TTL_MS : startsWith(key, u"ttl1|") ? TTL1_MS : 0;
    if (limit > 0) {
        // A failed look at the date does not fail the get; the file is then read as if it had not
        // expired.
        try {
            if (file->exists() && nowMs - file->modificationDate()->time() > limit) CacheFiles::remove(file);
        } catch (const std::exception&) {
        }
    }
    return readRecord(file);
}

void CacheStore::put(std::u16string_view key, std::span<const uint8_t> bytes) const {
    writeLater(fileFor(key), CacheRecord::seal(bytes));
}

void CacheStore::del(std::u16string_view key) const { CacheFiles::remove(fileFor(key)); }

void CacheStore::writeLater(const FilePtr& target, Bytes bytes) const {
    writeLater(target, std::make_shared<const Bytes>(std::move(bytes)));
}

void CacheStore::writeLater(const FilePtr& target, std::shared_ptr<const Bytes> bytes) const {
    CacheFiles::writeLater(target, std::move(bytes), life_);
}

double CacheStore::size() const {
    double total = 0;
    const auto folder = dir();
    if (!folder->exists()) return 0;
    // Strict, so that a folder that cannot be listed throws instead of giving a total that is too
    // small.
    CacheFiles::walk(folder, [&](const CacheFiles::FilePtr& file) { total += file->size(); }, true);
    return total;
}

bool CacheStore::clear() const {
    try {
        const auto folder = dir();
        if (folder->exists()) folder->deleteDirectory(true);
        // Asked again after the deletion, so the answer reflects what is on disk; a folder that
        // was never there counts as cleared.
        return !folder->exists();
    } catch (const std::exception&) {
        return false;
    }
}

int64_t CacheStore::prune(double nowMs) const {
    int64_t deleted = 0;
    try {
        const double cutoff = nowMs - PRUNE_AGE_MS;
        CacheFiles::walk(dir(), [&](const CacheFiles::FilePtr& file) {
            // Caught for each file, so that one whose date cannot be read is skipped and the walk
            // goes on to the rest.
            try {
                const std::u16string name = file->name();
                // The length is tested first, since size() - 4 would wrap round for a shorter name
                // and compare would throw.
                const bool temporary = name.size() >= 4 && name.compare(name.size() - 4, 4, u".tmp") == 0;
                if ((temporary || file->modificationDate()->time() < cutoff) && CacheFiles::remove(file)) ++deleted;
            } catch (const std::exception&) {
            }
        });
    } catch (const std::exception&) {
    }
    return deleted;
}

}  // namespace host
