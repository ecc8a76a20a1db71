/*
 * Keeps two files per server so that a stored page is handed out only under a table found
 * unchanged. put compares an arriving table with the stored one and remembers the verdict per
 * host; get relies on that verdict, so the table has to be put before the page is asked for. A
 * page handed out schedules a check on the player, and its loader replaces the stored page when
 * the server's answer differs. The callbacks test life_ before they touch the object.
 */
#include "host/SoftCopies.h"

#include "flash/core/CaseMapping.h"
#include "flash/core/NumberText.h"
#include "flash/events/Event.h"
#include "flash/events/IOErrorEvent.h"
#include "flash/events/SecurityErrorEvent.h"
#include "flash/net/URLRequest.h"
#include "host/ByteSizes.h"
#include "host/CacheFiles.h"
#include "host/CacheNames.h"
#include "host/CacheRecord.h"

namespace host {

using flash::utils::Bytes;

namespace {

// The suffix must be given in lower case, because only the text is folded. The text has to end
// with it, so "tempinfos.xml?v=1" does not match.
bool endsWithNoCase(std::u16string_view text, std::u16string_view suffix) {
    if (text.size() < suffix.size()) return false;
    return flash::toLowerCase(text.substr(text.size() - suffix.size())) == suffix;
}

}  // namespace

SoftCopies::~SoftCopies() {
    // Timers of a player that has gone went with it.
    for (const auto& [id, timer] : timers_)
        if (!timer.playerLife.expired()) timer.player->cancel(id);
    // Each close has its own try: one that throws neither keeps the others open nor leaves the
    // destructor.
    for (const auto& [id, loader] : loaders_) {
        try {
            loader->close();
        } catch (const std::exception&) {
        }
    }
}

void SoftCopies::log(const std::u16string& line) const {
    if (log_) log_(line);
}

// Only the host and the name form the path, so two addresses of one host that differ in folder
// share a copy.
CacheStore::FilePtr SoftCopies::file(const std::u16string& address, std::u16string_view name) const {
    return store_.file(u"soft/" + CacheNames::hostFilePart(CacheNames::hostOf(address)) + u"_" + std::u16string(name));
}

std::optional<bool> SoftCopies::sameTable(const std::u16string& host) const {
    const auto same = resSame_.find(host);
    if (same == resSame_.end()) return std::nullopt;
    return same->second;
}

void SoftCopies::put(const std::u16string& address, std::span<const uint8_t> bytes) {
    const std::u16string host = CacheNames::hostOf(address);
    if (endsWithNoCase(address, u"res_md5.dat")) {
        const auto stored = store_.readRecord(file(address, u"res_md5.dat"));
        // Both ends are given, so a stored table that is only the beginning of the new one counts
        // as different. No readable stored table counts as different too.
        const bool same = stored && std::equal(stored->begin(), stored->end(), bytes.begin(), bytes.end());
        resSame_[host] = same;
        // A new table is stored only once the page of the same update is: a run that stops
        // in between must not pair the new table with the old page.
        if (same) tableWaiting_.erase(host);
        else tableWaiting_[host] = Bytes(bytes.begin(), bytes.end());
        log(same ? u"jogo sem atualização neste servidor (res_md5 igual)"
                 : u"jogo atualizado ou primeira vez neste servidor");
    } else if (endsWithNoCase(address, u"tempinfos.xml")) {
        // The page goes first. If its write fails, the table goes on waiting and the stored one
        // stays with the old page.
        if (!CacheFiles::writeNow(file(address, u"tempinfos.xml"), CacheRecord::seal(bytes))) return;
        if (auto table = tableWaiting_.find(host); table != tableWaiting_.end()) {
            // The verdict in resSame_ is not changed here: get serves the new page only after
            // another table arrives and equals this one.
            CacheFiles::writeNow(file(address, u"res_md5.dat"), CacheRecord::seal(table->second));
            tableWaiting_.erase(table);
        }
    }
}

std::optional<Bytes> SoftCopies::get(const std::u16string& address) {
    if (!endsWithNoCase(address, u"tempinfos.xml")) return std::nullopt;
    // An empty optional differs from true as well, so a table not seen yet is treated like a
    // changed one.
    if (sameTable(CacheNames::hostOf(address)) != true) return std::nullopt;
    auto copy = store_.readRecord(file(address, u"tempinfos.xml"));
    if (!copy || copy->empty()) return std::nullopt;
    log(u"tempinfos.xml do cache (" + flash::intToString(kbOf(int64_t(copy->size()))) +
        u" KB) — conferindo em segundo plano");
    // The check gets its own copy of the bytes, to compare with the server's answer after the
    // caller has taken the page.
    scheduleRefresh(address, *copy);
    return copy;
}

void SoftCopies::scheduleRefresh(const std::u16string& address, Bytes served) {
    auto& player = flash::Player::current();
    // The id is known only when schedule returns, yet the callback needs it to drop its entry, so
    // both share this cell.
    auto timer = std::make_shared<uint32_t>(0);
    *timer = player.schedule(REFRESH_DELAY_MS, [this, life = std::weak_ptr<const char>(life_), timer, address,
                                                served = std::move(served)] {
        if (!life.expired()) refresh(*timer, address, served);
    });
    // The player's token lets the destructor tell whether the pointer may still be used for
    // cancel.
    timers_.emplace(*timer, Timer{&player, player.lifeToken()});
}

void SoftCopies::refresh(uint32_t timer, const std::u16string& address, const Bytes& served) {
    // The timer has fired, so its entry goes first; from here on the check is counted among the
    // loaders.
    timers_.erase(timer);
    const uint64_t id = nextLoader_++;
    try {
        auto loader = flash::create<flash::net::URLLoader>();
        loader->setDataFormat(u"binary");
        // A plain pointer for the listener: a shared one held by the loader's own listener would
        // keep the loader alive for good.
        flash::net::URLLoader* raw = loader.get();
        const std::weak_ptr<const char> life = life_;
        loader->addEventListener(flash::events::Event::COMPLETE, [this, life, id, raw, address, served](flash::events::Event&) {
            if (life.expired()) return;
            const auto answer = raw->bytes();
            // An answer of 1000 bytes or fewer never replaces the stored page, nor does one equal
            // to what was served.
            if (answer && answer->length() > 1000 && answer->bytes() != served) {
                CacheFiles::writeNow(file(address, u"tempinfos.xml"), CacheRecord::seal(answer->view()));
                log(u"tempinfos.xml mudou no servidor: atualizado para o próximo login");
            }
            loaders_.erase(id);
        });
        const auto forget = [this, life, id](flash::events::Event&) {
            if (!life.expired()) loaders_.erase(id);
        };
        loader->addEventListener(flash::events::IOErrorEvent::IO_ERROR, forget);
        loader->addEventListener(flash::events::SecurityErrorEvent::SECURITY_ERROR, forget);
        // Held before load is called, so an event raised during the call already finds its entry
        // to erase.
        loaders_.emplace(id, loader);
        loader->load(flash::create<flash::net::URLRequest>(address));
    } catch (const std::exception&) {
        loaders_.erase(id);
    }
}

}  // namespace host
