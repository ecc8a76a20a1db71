// The host's help for the game's download queue: the movie patcher, the file cache "gamecache",
// the per-server copies, the list of addresses missing on the server and the download log lines,
// served to the queue through twelve hooks on the movie-loader class.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

#include "flash/core/TextMap.h"
#include "flash/filesystem/File.h"
#include "flash/system/ApplicationDomain.h"
#include "flash/system/LoaderContext.h"
#include "flash/utils/ByteArray.h"
#include "host/MissingList.h"

namespace host {

class SwfFixer {
public:
    using BytesPtr = std::shared_ptr<flash::utils::ByteArray>;

    static constexpr double TTL_MS = 259200000;       // "ttl|" keys: three days
    static constexpr double TTL1_MS = 86400000;       // "ttl1|" keys: one day
    static constexpr double PRUNE_AGE_MS = 2592000000;  // every file: thirty days
    static constexpr int64_t LOG_FROM_BYTES = 262144;
    static constexpr double SOFT_REFRESH_DELAY_MS = 20000;

    // Run state (one app run; only the cache directory outlives it).
    static inline std::function<void(const std::u16string&)> logger;
    static inline std::shared_ptr<flash::system::ApplicationDomain> gameDomain;
    static inline int64_t cacheHits = 0;
    static inline int64_t cacheHitBytes = 0;
    static inline int64_t cacheMiss = 0;
    static inline int64_t missingSkipped = 0;
    static inline std::optional<MissingList> missing;
    static inline flash::TextMap<bool> resSame;
    // Per server: a "res_md5.dat" of this run that differs from the stored one, waiting to be
    // stored with the "tempinfos.xml" that follows it.
    static inline flash::TextMap<flash::utils::Bytes> tableWaiting;
    static inline std::unordered_set<std::u16string> failedNow;
    // Signatures of movies without the name (this run's; the disk keeps a mark of each for the next).
    static inline std::unordered_set<std::u16string> cleanMovies;
    // Unix time in milliseconds; tests move it.
    static inline std::function<double()> clock;

    // The twelve hooks on the movie-loader class, reachable by name from every loader, not enumerable.
    static void install();

    // A patched movie's load from bytes: code import on, and without a context of the caller's a
    // new child of the game's domain (of the host's own before a game reached its init).
    static void loadByteZ(flash::Object& loader, const BytesPtr& bytes,
                          std::shared_ptr<flash::system::LoaderContext> context = nullptr);

    // The movie patch: the input itself, a stored patched copy, or a new patched movie; never fails.
    static BytesPtr fix(const BytesPtr& input);

    static BytesPtr cacheGet(const std::u16string& key);
    static void cachePut(const std::u16string& key, const BytesPtr& bytes);
    static void cacheDel(const std::u16string& key);

    static BytesPtr softGet(const std::u16string& address);
    static void softPut(const std::u16string& address, const BytesPtr& bytes);

    static void markMissing(const std::u16string& path);
    static void noteFail(const std::u16string& path);
    static bool isMissing(const std::u16string& address);

    // The log hooks of the queue: a byte count of -1 means no data.
    static void dlLog(const std::u16string& path, int64_t bytes);
    static void dlTrace(const std::u16string& path, int64_t bytes);
    static void loadFail(const std::u16string& path, int32_t status);

    // Bytes of every file below the cache directory; a failure of the listing reaches the caller.
    static double cacheSize();
    // Deletes the cache directory and forgets the missing list; false when the folder stayed.
    static bool clearCache();
    // Deletes files older than thirty days and every leftover temporary file.
    static void pruneOld();
    static std::shared_ptr<flash::filesystem::File> cacheDir();
    // The file of a key in a folder of the cache ("dl", or "swf" for patched movies).
    static std::shared_ptr<flash::filesystem::File> fileFor(std::u16string_view key, std::u16string_view folder = u"dl");

    // A new run in the same process (an in-process restart, tests): every field back to its start.
    static void resetRun();

private:
    static inline std::shared_ptr<flash::system::ApplicationDomain> hostDomain_;

    static void log(const std::u16string& line);
    static double now();
    static MissingList& missingList();
    static void saveMissing();
    static bool knownMissing(const std::u16string& path);
    // A download stored with its length and checksum (CacheRecord); a damaged one is deleted and none.
    static std::optional<flash::utils::Bytes> readRecord(const std::shared_ptr<flash::filesystem::File>& file);
    static std::shared_ptr<flash::filesystem::File> softFile(const std::u16string& address, std::u16string_view name);
    static void refreshSoftCopy(const std::u16string& address, flash::utils::Bytes served);
};

}  // namespace host
