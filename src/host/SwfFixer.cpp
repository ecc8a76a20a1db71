/*
 * Serves the hooks that patched movies call on the Loader class: it patches movies, caches
 * downloads, keeps per-server copies of two files and remembers files the server lacks. install
 * puts the hooks on the prototype, and each one checks its arguments and hands over to a static
 * method. A patched movie calls loadByteZ in place of loadBytes, which supplies a context and then
 * runs the runtime's own load. The state is shared by the whole program, so resetRun has to clear
 * it between runs. Storage errors in the get and put methods end as a miss or a skipped write, not
 * as an error in the game.
 */
#include "host/SwfFixer.h"

#include <algorithm>
#include <map>

#include "flash/core/CaseMapping.h"
#include "flash/core/Date.h"
#include "flash/core/Error.h"
#include "flash/core/NativeLibrary.h"
#include "flash/core/NumberText.h"
#include "flash/core/Player.h"
#include "flash/core/Utf8.h"
#include "flash/events/Event.h"
#include "flash/events/IOErrorEvent.h"
#include "flash/events/SecurityErrorEvent.h"
#include "flash/net/URLLoader.h"
#include "flash/net/URLRequest.h"
#include "flash/system/LoaderContext.h"
#include "host/ByteSizes.h"
#include "host/CacheFiles.h"
#include "host/CacheNames.h"
#include "host/CacheRecord.h"
#include "host/GameAddress.h"
#include "host/MoviePatcher.h"

namespace host {

using flash::filesystem::File;
using flash::utils::ByteArray;
using flash::utils::Bytes;

namespace {

bool startsWith(std::u16string_view text, std::u16string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// The suffix must be in lower case, since only the end of the text is folded before the
// comparison.
bool endsWithNoCase(std::u16string_view text, std::u16string_view suffix) {
    if (text.size() < suffix.size()) return false;
    return flash::toLowerCase(text.substr(text.size() - suffix.size())) == suffix;
}

std::u16string num(int64_t n) { return flash::intToString(n); }

// A null pointer and a zero length are the same to the callers: nothing to store.
bool emptyBytes(const SwfFixer::BytesPtr& b) { return !b || b->length() == 0; }

// Refreshes of "tempinfos.xml" under way: the loader only lives while someone holds it.
std::map<uint64_t, std::shared_ptr<flash::net::URLLoader>>& refreshes() {
    static std::map<uint64_t, std::shared_ptr<flash::net::URLLoader>> loaders;
    return loaders;
}
// Ids only grow, so a late event of one check cannot erase the loader of another.
uint64_t nextRefresh = 1;

}  // namespace

void SwfFixer::log(const std::u16string& line) {
    if (logger) logger(line);
}

// Milliseconds, as the age limits are; a clock that is set replaces the system's time for expiry,
// pruning and the missing list alike.
double SwfFixer::now() { return clock ? clock() : flash::Date::now(); }

// Clears memory only. The files stay, and the missing list is read from disk again at its next
// use.
void SwfFixer::resetRun() {
    gameDomain.reset();
    cacheHits = cacheHitBytes = cacheMiss = missingSkipped = 0;
    missing.reset();
    resSame.clear();
    tableWaiting.clear();
    failedNow.clear();
    cleanMovies.clear();
}

// The root of all that is stored here; clearCache deletes this directory whole.
std::shared_ptr<File> SwfFixer::cacheDir() { return File::applicationStorageDirectory()->resolvePath(u"gamecache"); }

std::shared_ptr<File> SwfFixer::fileFor(std::u16string_view key, std::u16string_view folder) {
    return cacheDir()->resolvePath(CacheNames::fileFor(key, folder));
}

// For files written with CacheRecord::seal. Patched movies, clean marks and "missing.txt" are
// stored without it and must not be read this way.
std::optional<Bytes> SwfFixer::readRecord(const std::shared_ptr<File>& file) {
    auto record = CacheFiles::read(file);
    if (!record) return std::nullopt;
    auto bytes = CacheRecord::open(std::move(*record));
    if (!bytes) CacheFiles::remove(file);  // cut short or damaged: fetched again
    return bytes;
}

// ---- the hooks

namespace {

// A hook argument that the queue left out (undefined or null) is absent.
std::optional<std::u16string> textOf(std::span<const flash::Value> args, size_t i) {
    if (i >= args.size() || args[i].isNullish()) return std::nullopt;
    return args[i].toString();
}

SwfFixer::BytesPtr bytesOf(std::span<const flash::Value> args, size_t i) {
    return i < args.size() ? args[i].as<ByteArray>() : nullptr;
}

// An absent result reaches the script as null, not as undefined.
flash::Value orNone(const SwfFixer::BytesPtr& b) { return b ? flash::Value(b) : flash::Value(flash::null); }

// A byte count as the queue passes it: left out, not a number or below -1 is no data (-1); the
// conversion of NaN or of a number beyond 64 bits would be undefined.
int64_t countOf(std::span<const flash::Value> args, size_t i) {
    if (i >= args.size()) return -1;
    const double n = args[i].toNumber();
    // Written as a negation so that NaN, which fails every comparison, ends here too. A value of
    // -0.5 passes and is cut to 0 below.
    if (!(n >= -1)) return -1;
    // The cap is 2 to the power of 53, up to which a double holds every whole number exactly.
    return n >= 9007199254740992.0 ? int64_t(9007199254740992) : static_cast<int64_t>(n);
}

}  // namespace

void SwfFixer::install() {
    // Recorded before the class is looked up: it is the parent that loadByteZ falls back on while
    // no game domain is set.
    hostDomain_ = flash::system::ApplicationDomain::currentDomain();
    const auto loaderClass = flash::NativeLibrary::named(flash::NativeLibrary::RUNTIME).find(u"flash.display.Loader");
    // Without the Loader class no hook is installed.
    if (!loaderClass) return;
    using Args = std::span<const flash::Value>;
    // For hooks that do not need the loader they are called on; loadByteZ does need it and is
    // registered directly.
    const auto plain = [&](std::u16string_view name, std::function<flash::Value(Args)> fn) {
        loaderClass->setPrototypeFunction(name, [fn = std::move(fn)](flash::Object&, Args args) { return fn(args); });
    };
    plain(u"__lofix", [](Args a) {
        const auto in = bytesOf(a, 0);
        // An argument that is not a byte array comes back as it was passed, so the caller can use
        // the result either way; a call without arguments gives undefined.
        return in ? flash::Value(fix(in)) : (a.empty() ? flash::Value() : a[0]);
    });
    // The name has to be exactly what the name scan writes into a movie. It is as long as
    // "loadBytes", so no other byte of the movie has to move.
    loaderClass->setPrototypeFunction(u"loadByteZ", [](flash::Object& loader, Args a) {
        loadByteZ(loader, bytesOf(a, 0), a.size() > 1 ? a[1].as<flash::system::LoaderContext>() : nullptr);
        return flash::Value();
    });
    plain(u"__cacheGet", [](Args a) {
        const auto key = textOf(a, 0);
        return key ? orNone(cacheGet(*key)) : flash::Value(flash::null);
    });
    plain(u"__cachePut", [](Args a) {
        if (const auto key = textOf(a, 0)) cachePut(*key, bytesOf(a, 1));
        return flash::Value();
    });
    plain(u"__cacheDel", [](Args a) {
        if (const auto key = textOf(a, 0)) cacheDel(*key);
        return flash::Value();
    });
    plain(u"__dlLog", [](Args a) {
        if (const auto path = textOf(a, 0)) dlLog(*path, countOf(a, 1));
        return flash::Value();
    });
    plain(u"__dlTrace", [](Args a) {
        if (const auto path = textOf(a, 0)) dlTrace(*path, countOf(a, 1));
        return flash::Value();
    });
    plain(u"__loadFail", [](Args a) {
        // A status that is left out counts as 0, which loadFail takes as a failure without a code.
        if (const auto path = textOf(a, 0)) loadFail(*path, a.size() > 1 ? a[1].toInt32() : 0);
        return flash::Value();
    });
    plain(u"__missing", [](Args a) {
        if (const auto path = textOf(a, 0)) markMissing(*path);
        return flash::Value();
    });
    plain(u"__isMissing", [](Args a) {
        const auto address = textOf(a, 0);
        return flash::Value(address ? isMissing(*address) : false);
    });
    plain(u"__softGet", [](Args a) {
        const auto address = textOf(a, 0);
        return address ? orNone(softGet(*address)) : flash::Value(flash::null);
    });
    plain(u"__softPut", [](Args a) {
        if (const auto address = textOf(a, 0)) softPut(*address, bytesOf(a, 1));
        return flash::Value();
    });
}

void SwfFixer::loadByteZ(flash::Object& loader, const BytesPtr& bytes,
                         std::shared_ptr<flash::system::LoaderContext> context) {
    if (!context) {
        // Each load without a context gets a new child domain, under the game's domain when one is
        // set and under the host's otherwise.
        auto parent = gameDomain ? gameDomain : hostDomain_;
        context = flash::create<flash::system::LoaderContext>(
            false, std::make_shared<flash::system::ApplicationDomain>(std::move(parent)));
    }
    // A context that the caller passed keeps everything it set, its domain included.
    context->allowCodeImport = true;
    const flash::Value args[] = {bytes ? flash::Value(bytes) : flash::Value(flash::null), flash::Value(context)};
    // By the class's own name: the runtime's load from bytes, not a hook, and no second patch.
    loader.callProperty(u"loadBytes", args);
}

// ---- the movie patch

SwfFixer::BytesPtr SwfFixer::fix(const BytesPtr& input) {
    if (!input) return input;
    const std::span<const uint8_t> in = input->view();
    // Bytes that are not a movie go back as the same object, neither copied nor changed.
    if (!MoviePatcher::looksLikeMovie(in)) return input;
    try {
        const std::u16string signature = MoviePatcher::signature(in);
        // The answers are tried from the cheapest on: the set in memory, the patched copy on disk,
        // the mark of a clean movie, and the full unpacking last.
        if (cleanMovies.count(signature)) return input;
        const auto stored = fileFor(signature, u"swf");
        if (auto copy = CacheFiles::read(stored)) {
            if (MoviePatcher::isWholeOutput(*copy)) {
                log(u"SwfFixer: já corrigido, veio do cache (" + num(wholeMbOf(int64_t(copy->size()))) + u" MB)");
                return ByteArray::fromBytes(std::move(*copy));
            }
            CacheFiles::remove(stored);  // cut short or damaged on disk: patched again below
        }
        // A movie without the name, seen in an earlier run: not unpacked and scanned again.
        const auto clean = fileFor(signature, u"clean");
        // The file's existence is the whole mark; its content is never read.
        if (clean->exists()) {
            cleanMovies.insert(signature);
            return input;
        }
        // F, C and Z begin the plain, the zlib and the LZMA form of a movie; another first byte
        // goes back unpatched.
        const uint8_t form = in[0];
        if (form != 'F' && form != 'C' && form != 'Z') return input;
        MoviePatcher::Patched patched;
        try {
            patched = MoviePatcher::patch(in);
        } catch (const flash::Error& e) {
            // A movie that fails to unpack gets no clean mark, so the next load of it tries again.
            log(u"SwfFixer: não descompactou (" + e.message() + u")");
            return input;
        }
        if (patched.matches == 0) {
            cleanMovies.insert(signature);
            // The set above serves this run and the empty file the later ones.
            CacheFiles::writeLater(clean, {});
            return input;
        }
        CacheFiles::writeLater(stored, patched.movie);  // its own copy: the caller may change the result
        // Read before the move on the next line, after which the size of patched.movie can no
        // longer be relied on.
        const auto length = static_cast<int64_t>(patched.movie.size());
        auto result = ByteArray::fromBytes(std::move(patched.movie));
        log(u"SwfFixer: SWF corrigido (" + num(int64_t(patched.matches)) + u" loadBytes, " + num(length) + u" bytes)");
        return result;
    } catch (const std::exception&) {
        // Out of memory or a file layer that is not set up: the movie loads unpatched.
        return input;
    }
}

// ---- the download cache

SwfFixer::BytesPtr SwfFixer::cacheGet(const std::u16string& key) {
    try {
        const auto file = fileFor(key);
        // The key's prefix chooses the age limit. The two cannot be confused, since they differ at
        // the fourth character, and a key with neither has no limit here.
        const double limit = startsWith(key, u"ttl|") ? TTL_MS : startsWith(key, u"ttl1|") ? TTL1_MS : 0;
        if (limit > 0) {
            // A try of its own: when the file's date cannot be read, the copy is still served
            // below.
            try {
                // Removing the expired file makes the read below come back empty, so expiry is
                // counted as an ordinary miss. An age exactly at the limit is still served.
                if (file->exists() && now() - file->modificationDate()->time() > limit) CacheFiles::remove(file);
            } catch (const std::exception&) {
            }
        }
        auto bytes = readRecord(file);
        if (!bytes) {
            ++cacheMiss;
            return nullptr;
        }
        ++cacheHits;
        cacheHitBytes += static_cast<int64_t>(bytes->size());
        return ByteArray::fromBytes(std::move(*bytes));
    } catch (const std::exception&) {
        ++cacheMiss;
        return nullptr;
    }
}

void SwfFixer::cachePut(const std::u16string& key, const BytesPtr& bytes) {
    // An empty body is never stored, so the next request for it is a miss again.
    if (emptyBytes(bytes)) return;
    // Logged before the write, so the line tells of the download and appears even when storing
    // fails.
    if (bytes->length() >= LOG_FROM_BYTES) {
        const size_t bar = key.find(u'|');
        const std::u16string_view address = bar == std::u16string::npos ? std::u16string_view(key)
                                                                        : std::u16string_view(key).substr(bar + 1);
        log(u"baixou " + num(kbOf(bytes->length())) + u" KB: " + withoutQuery(address));
    }
    try {
        CacheFiles::writeLater(fileFor(key), CacheRecord::seal(bytes->view()));
    } catch (const std::exception&) {
    }
}

void SwfFixer::cacheDel(const std::u16string& key) {
    try {
        CacheFiles::remove(fileFor(key));
    } catch (const std::exception&) {
    }
}

// ---- per-server copies

std::shared_ptr<File> SwfFixer::softFile(const std::u16string& address, std::u16string_view name) {
    // The folder and the query of the address are left out, so a server has one copy per name.
    return cacheDir()->resolvePath(u"soft/" + CacheNames::hostFilePart(CacheNames::hostOf(address)) + u"_" +
                                   std::u16string(name));
}

void SwfFixer::softPut(const std::u16string& address, const BytesPtr& bytes) {
    if (address.empty() || emptyBytes(bytes)) return;
    try {
        const std::u16string host = CacheNames::hostOf(address);
        if (endsWithNoCase(address, u"res_md5.dat")) {
            const auto stored = readRecord(softFile(address, u"res_md5.dat"));
            // A stored table that is absent or damaged counts as changed.
            const bool same = stored && *stored == bytes->bytes();
            resSame[host] = same;
            // A new table is stored only once the page of the same update is: a run that stops
            // in between must not pair the new table with the old page.
            if (same) tableWaiting.erase(host);
            else tableWaiting[host] = bytes->bytes();
            log(same ? u"jogo sem atualização neste servidor (res_md5 igual)"
                     : u"jogo atualizado ou primeira vez neste servidor");
        } else if (endsWithNoCase(address, u"tempinfos.xml")) {
            // Written at once and before the table, because the order on disk matters here. When
            // this write fails the new table keeps waiting, and the old pair is still matched.
            if (!CacheFiles::writeNow(softFile(address, u"tempinfos.xml"), CacheRecord::seal(bytes->view()))) return;
            if (auto table = tableWaiting.find(host); table != tableWaiting.end()) {
                CacheFiles::writeNow(softFile(address, u"res_md5.dat"), CacheRecord::seal(table->second));
                tableWaiting.erase(table);
            }
        }
    } catch (const std::exception&) {
    }
}

SwfFixer::BytesPtr SwfFixer::softGet(const std::u16string& address) {
    if (!endsWithNoCase(address, u"tempinfos.xml")) return nullptr;
    const auto same = resSame.find(CacheNames::hostOf(address));
    // A host without a verdict is treated as changed: the page is served only after its
    // "res_md5.dat" has been put in this run.
    if (same == resSame.end() || !same->second) return nullptr;
    try {
        auto copy = readRecord(softFile(address, u"tempinfos.xml"));
        if (!copy || copy->empty()) return nullptr;
        log(u"tempinfos.xml do cache (" + num(kbOf(int64_t(copy->size()))) + u" KB) — conferindo em segundo plano");
        // Copies the bytes and so has to come before the move in the return below.
        refreshSoftCopy(address, *copy);
        return ByteArray::fromBytes(std::move(*copy));
    } catch (const std::exception&) {
        return nullptr;
    }
}

void SwfFixer::refreshSoftCopy(const std::u16string& address, Bytes served) {
    // The loader is made only when the delay is over; until then the schedule holds just the
    // address and the bytes that were served.
    flash::Player::current().schedule(SOFT_REFRESH_DELAY_MS, [address, served = std::move(served)] {
        const uint64_t id = nextRefresh++;
        try {
            auto loader = flash::create<flash::net::URLLoader>();
            loader->setDataFormat(u"binary");
            // Captured as a plain pointer, because a shared one inside the loader's own listener
            // would be a cycle that never frees it.
            flash::net::URLLoader* raw = loader.get();
            loader->addEventListener(flash::events::Event::COMPLETE, [id, raw, address, served](flash::events::Event&) {
                const auto answer = raw->bytes();
                // The stored page changes only for an answer above 1000 bytes that differs from
                // the one served; a shorter answer leaves it alone.
                if (answer && answer->length() > 1000 && answer->bytes() != served) {
                    CacheFiles::writeNow(softFile(address, u"tempinfos.xml"), CacheRecord::seal(answer->view()));
                    log(u"tempinfos.xml mudou no servidor: atualizado para o próximo login");
                }
                // Drops the map's hold on the loader, so it follows the last use of raw.
                refreshes().erase(id);
            });
            const auto forget = [id](flash::events::Event&) { refreshes().erase(id); };
            loader->addEventListener(flash::events::IOErrorEvent::IO_ERROR, forget);
            loader->addEventListener(flash::events::SecurityErrorEvent::SECURITY_ERROR, forget);
            // In the map before the load begins, so the loader stays alive and an event during the
            // call finds its entry.
            refreshes().emplace(id, loader);
            loader->load(flash::create<flash::net::URLRequest>(address));
        } catch (const std::exception&) {
            refreshes().erase(id);
        }
    });
}

// ---- the missing list

MissingList& SwfFixer::missingList() {
    // Read from disk at the first use and then kept. The reference is good only until resetRun or
    // clearCache drops the list.
    if (missing) return *missing;
    // The empty list is in place before the read, so a file that is absent or unreadable leaves a
    // usable list and is not tried again at each call.
    missing.emplace();
    try {
        if (auto bytes = CacheFiles::read(cacheDir()->resolvePath(u"missing.txt"))) {
            const std::string text(bytes->begin(), bytes->end());
            *missing = MissingList::parse(flash::fromUtf8(text), now());
        }
    } catch (const std::exception&) {
    }
    return *missing;
}

void SwfFixer::saveMissing() {
    // With no list loaded there is nothing to write, and the file on disk stays as it is.
    if (!missing) return;
    try {
        // Has to live until writeNow returns, since the span below points into it.
        const std::string text = flash::toUtf8(missing->serialize());
        CacheFiles::writeNow(cacheDir()->resolvePath(u"missing.txt"),
                             std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    } catch (const std::exception&) {
    }
}

void SwfFixer::markMissing(const std::u16string& path) {
    MissingList& list = missingList();
    // The query is cut off, so "a.swf?v=1" and "a.swf?v=2" are one entry. The file is written only
    // when add reports a change.
    if (list.add(beforeQuery(path), now())) saveMissing();
}

void SwfFixer::noteFail(const std::u16string& path) {
    MissingList& list = missingList();
    const std::u16string entry(beforeQuery(path));
    // A path counts at most one failure a run: three failed tries in one run add one, and resetRun
    // lets the path count again.
    if (entry.empty() || list.contains(entry) || failedNow.count(entry)) return;
    failedNow.insert(entry);
    list.noteFailure(entry, now());
    saveMissing();
}

// Asks only the list already in memory; unlike isMissing it does not load the file, and with no
// list it answers false.
bool SwfFixer::knownMissing(const std::u16string& path) { return missing && missing->contains(beforeQuery(path)); }

bool SwfFixer::isMissing(const std::u16string& address) {
    if (address.empty()) return false;
    const std::u16string_view key = beforeQuery(address);
    if (!missingList().matches(key)) return false;
    ++missingSkipped;
    // The first three skips of a run are named in the log; the later ones only raise the count.
    if (missingSkipped <= 3) log(u"pulando arquivo que não existe no servidor: " + std::u16string(key));
    return true;
}

// ---- download log lines

void SwfFixer::dlLog(const std::u16string& path, int64_t bytes) {
    if (bytes >= LOG_FROM_BYTES) log(u"baixou " + num(kbOf(bytes)) + u" KB (sem cache): " + withoutQuery(path));
}

// Logs a download of whatever size, where dlLog keeps to those from LOG_FROM_BYTES up.
void SwfFixer::dlTrace(const std::u16string& path, int64_t bytes) {
    log(u"baixou " + num(kbOf(bytes)) + u" KB: " + withoutQuery(path));
}

void SwfFixer::loadFail(const std::u16string& path, int32_t status) {
    // A failure without a status code stays silent for a path already on the list. With a code
    // such as 404 it is logged even then, but noteFail does not count it again.
    if (status <= 0 && knownMissing(path)) return;
    std::u16string line = u"FALHOU download";
    if (status > 0) line += u" (" + num(status) + u")";
    log(line + u": " + withoutQuery(path));
    noteFail(path);
}

// ---- the whole cache

double SwfFixer::cacheSize() {
    // Walks the directory at each call and keeps no total, so the cost grows with the number of
    // files.
    double total = 0;
    const auto dir = cacheDir();
    if (!dir->exists()) return 0;
    CacheFiles::walk(dir, [&](const CacheFiles::FilePtr& file) { total += file->size(); }, true);
    return total;
}

bool SwfFixer::clearCache() {
    // Dropped first: a list left in memory would go on skipping files and would be written back
    // into the emptied cache at its next save.
    missing.reset();
    try {
        const auto dir = cacheDir();
        if (dir->exists()) dir->deleteDirectory(true);
        // Reports whether the directory is gone, so a cache that never existed is a success too.
        return !dir->exists();
    } catch (const std::exception&) {
        return false;
    }
}

void SwfFixer::pruneOld() {
    int64_t deleted = 0;
    try {
        const double cutoff = now() - PRUNE_AGE_MS;
        CacheFiles::walk(cacheDir(), [&](const CacheFiles::FilePtr& file) {
            // Caught per file, so one that cannot be read or removed does not end the walk.
            try {
                const std::u16string name = file->name();
                // A name ending in ".tmp" goes whatever its age. The size test comes first because
                // compare throws for a start beyond the end, which size() - 4 would be for a
                // shorter name.
                const bool temporary = name.size() >= 4 && name.compare(name.size() - 4, 4, u".tmp") == 0;
                // Counted only when the removal reports success, so the log line gives files
                // really deleted.
                if ((temporary || file->modificationDate()->time() < cutoff) && CacheFiles::remove(file)) ++deleted;
            } catch (const std::exception&) {
            }
        });
    } catch (const std::exception&) {
    }
    if (deleted > 0) log(u"cache: " + num(deleted) + u" arquivos antigos apagados");
}

}  // namespace host
