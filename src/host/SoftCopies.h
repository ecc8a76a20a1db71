// The run's copies per server of "res_md5.dat" and "tempinfos.xml": a server whose table is the
// stored one gets its stored page, checked in the background 20 s later. A check still under way
// when the run ends is cancelled: its answer never reaches the next run's storage.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "flash/core/Player.h"
#include "flash/core/TextMap.h"
#include "flash/net/URLLoader.h"
#include "host/CacheStore.h"

namespace host {

class SoftCopies {
public:
    using Log = std::function<void(const std::u16string&)>;

    static constexpr double REFRESH_DELAY_MS = 20000;

    SoftCopies(const CacheStore& store, Log log) : store_(store), log_(std::move(log)) {}
    ~SoftCopies();
    SoftCopies(const SoftCopies&) = delete;
    SoftCopies& operator=(const SoftCopies&) = delete;

    void put(const std::u16string& address, std::span<const uint8_t> bytes);
    // The stored page of a server whose table is unchanged this run; none otherwise.
    std::optional<flash::utils::Bytes> get(const std::u16string& address);
    // Whether this run found the server's table equal to the stored one; none before it was seen.
    std::optional<bool> sameTable(const std::u16string& host) const;
    // Checks scheduled or under way.
    size_t refreshesOpen() const { return timers_.size() + loaders_.size(); }

private:
    CacheStore::FilePtr file(const std::u16string& address, std::u16string_view name) const;
    void log(const std::u16string& line) const;
    void scheduleRefresh(const std::u16string& address, flash::utils::Bytes served);
    void refresh(uint32_t timer, const std::u16string& address, const flash::utils::Bytes& served);

    const CacheStore& store_;
    Log log_;
    flash::TextMap<bool> resSame_;
    // Per server: a "res_md5.dat" of this run that differs from the stored one, waiting to be
    // stored with the "tempinfos.xml" that follows it.
    flash::TextMap<flash::utils::Bytes> tableWaiting_;
    // Checks waiting for their time on the player that holds them, and loaders under way (a
    // loader only lives while held).
    struct Timer {
        flash::Player* player;
        std::weak_ptr<void> playerLife;
    };
    std::map<uint32_t, Timer> timers_;
    std::map<uint64_t, std::shared_ptr<flash::net::URLLoader>> loaders_;
    uint64_t nextLoader_ = 1;
    std::shared_ptr<const char> life_ = std::make_shared<const char>(0);
};

}  // namespace host
