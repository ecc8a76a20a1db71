// The host's help for the game's download queue during one run of the app: the movie patch, the
// file cache "gamecache", the per-server copies, the list of addresses missing on the server and
// the download log lines, served to the queue through twelve hooks on the movie-loader class.
// The app owns one per run; a new run is a new one, and the hooks answer for the one that
// installed them last (once it is gone, as if no cache were there).
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "flash/filesystem/File.h"
#include "flash/system/ApplicationDomain.h"
#include "flash/system/LoaderContext.h"
#include "flash/utils/ByteArray.h"
#include "host/CacheStore.h"
#include "host/MissingFile.h"
#include "host/RunRecord.h"
#include "host/SoftCopies.h"

namespace host {

class SwfFixer : public std::enable_shared_from_this<SwfFixer> {
public:
    using BytesPtr = std::shared_ptr<flash::utils::ByteArray>;
    using Log = std::function<void(const std::u16string&)>;
    // Unix time in milliseconds.
    using Clock = std::function<double()>;

    static constexpr int64_t LOG_FROM_BYTES = 262144;

    // Without a clock, the system's.
    explicit SwfFixer(Log log = nullptr, Clock clock = nullptr);
    SwfFixer(const SwfFixer&) = delete;
    SwfFixer& operator=(const SwfFixer&) = delete;

    // The twelve hooks on the movie-loader class, bound to this run, reachable by name from every
    // loader, not enumerable. The run must be held by a shared pointer.
    void install();

    // A patched movie's load from bytes: code import on, and without a context of the caller's a
    // new child of the game's domain (of the host's own before a game reached its init).
    void loadByteZ(flash::Object& loader, const BytesPtr& bytes,
                   std::shared_ptr<flash::system::LoaderContext> context = nullptr);

    // The movie patch: the input itself, a stored patched copy, or a new patched movie; never fails.
    BytesPtr fix(const BytesPtr& input);

    BytesPtr cacheGet(const std::u16string& key);
    void cachePut(const std::u16string& key, const BytesPtr& bytes);
    void cacheDel(const std::u16string& key);

    BytesPtr softGet(const std::u16string& address);
    void softPut(const std::u16string& address, const BytesPtr& bytes);

    void markMissing(const std::u16string& path);
    void noteFail(const std::u16string& path);
    bool isMissing(const std::u16string& address);

    // The log hooks of the queue: a byte count of -1 means no data.
    void dlLog(const std::u16string& path, int64_t bytes);
    void dlTrace(const std::u16string& path, int64_t bytes);
    void loadFail(const std::u16string& path, int32_t status);

    // Bytes of every file below the cache directory; a failure of the listing reaches the caller.
    double cacheSize() const;
    // Deletes the cache directory and forgets the missing list; false when the folder stayed.
    bool clearCache();
    // Deletes files older than thirty days and every leftover temporary file.
    void pruneOld();
    std::shared_ptr<flash::filesystem::File> cacheDir() const { return store_.dir(); }
    // The file of a key in a folder of the cache ("dl", or "swf" for patched movies).
    std::shared_ptr<flash::filesystem::File> fileFor(std::u16string_view key, std::u16string_view folder = u"dl") const {
        return store_.fileFor(key, folder);
    }

    // The running preloader's application domain; none before a game reached its init.
    const std::shared_ptr<flash::system::ApplicationDomain>& gameDomain() const { return gameDomain_; }
    void setGameDomain(std::shared_ptr<flash::system::ApplicationDomain> domain) { gameDomain_ = std::move(domain); }
    const RunRecord& record() const { return record_; }
    const SoftCopies& softCopies() const { return soft_; }

private:
    void log(const std::u16string& line) const;
    double now() const;

    Log log_;
    Clock clock_;
    CacheStore store_;
    MissingFile missing_{store_};
    SoftCopies soft_;
    RunRecord record_;
    std::shared_ptr<flash::system::ApplicationDomain> gameDomain_;
    std::shared_ptr<flash::system::ApplicationDomain> hostDomain_;
};

}  // namespace host
