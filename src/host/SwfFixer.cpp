#include "host/SwfFixer.h"

#include "flash/core/Date.h"
#include "flash/core/Error.h"
#include "flash/core/NativeLibrary.h"
#include "flash/core/NumberText.h"
#include "flash/system/LoaderContext.h"
#include "host/ByteSizes.h"
#include "host/CacheFiles.h"
#include "host/GameAddress.h"
#include "host/MoviePatcher.h"

namespace host {

using flash::utils::ByteArray;

namespace {

std::u16string num(int64_t n) { return flash::intToString(n); }

bool emptyBytes(const SwfFixer::BytesPtr& b) { return !b || b->length() == 0; }

// A patched movie's load from bytes, by the class's own name: the runtime's load, not a hook, and
// no second patch.
void loadWithCodeImport(flash::Object& loader, const SwfFixer::BytesPtr& bytes,
                        std::shared_ptr<flash::system::LoaderContext> context,
                        std::shared_ptr<flash::system::ApplicationDomain> parent) {
    if (!context)
        context = flash::create<flash::system::LoaderContext>(
            false, std::make_shared<flash::system::ApplicationDomain>(std::move(parent)));
    // A context that the caller passed keeps everything it set, its domain included.
    context->allowCodeImport = true;
    const flash::Value args[] = {bytes ? flash::Value(bytes) : flash::Value(flash::null), flash::Value(context)};
    loader.callProperty(u"loadBytes", args);
}

}  // namespace

SwfFixer::SwfFixer(Log log, Clock clock)
    : log_(std::move(log)), clock_(std::move(clock)), soft_(store_, [this](const std::u16string& line) { this->log(line); }) {}

void SwfFixer::log(const std::u16string& line) const {
    if (log_) log_(line);
}

double SwfFixer::now() const { return clock_ ? clock_() : flash::Date::now(); }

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

flash::Value orNone(const SwfFixer::BytesPtr& b) { return b ? flash::Value(b) : flash::Value(flash::null); }

// A byte count as the queue passes it: left out, not a number or below -1 is no data (-1); the
// conversion of NaN or of a number beyond 64 bits would be undefined.
int64_t countOf(std::span<const flash::Value> args, size_t i) {
    if (i >= args.size()) return -1;
    const double n = args[i].toNumber();
    if (!(n >= -1)) return -1;
    return n >= 9007199254740992.0 ? int64_t(9007199254740992) : static_cast<int64_t>(n);
}

}  // namespace

void SwfFixer::install() {
    hostDomain_ = flash::system::ApplicationDomain::currentDomain();
    const auto loaderClass = flash::NativeLibrary::named(flash::NativeLibrary::RUNTIME).find(u"flash.display.Loader");
    if (!loaderClass) return;
    using Args = std::span<const flash::Value>;
    const std::weak_ptr<SwfFixer> run = weak_from_this();
    // A hook of a run that has ended answers as if there were no cache: nothing stored, nothing missing.
    const auto hook = [&](std::u16string_view name, std::function<flash::Value(SwfFixer&, Args)> fn,
                          std::function<flash::Value(Args)> without) {
        loaderClass->setPrototypeFunction(name, [run, fn = std::move(fn), without = std::move(without)](flash::Object&, Args args) {
            if (const auto self = run.lock()) return fn(*self, args);
            return without ? without(args) : flash::Value();
        });
    };
    const auto none = [](Args) { return flash::Value(flash::null); };
    const auto firstAsIs = [](Args a) { return a.empty() ? flash::Value() : a[0]; };
    hook(u"__lofix", [](SwfFixer& f, Args a) {
        const auto in = bytesOf(a, 0);
        return in ? flash::Value(f.fix(in)) : (a.empty() ? flash::Value() : a[0]);
    }, firstAsIs);
    loaderClass->setPrototypeFunction(u"loadByteZ", [run](flash::Object& loader, Args a) {
        const auto context = a.size() > 1 ? a[1].as<flash::system::LoaderContext>() : nullptr;
        if (const auto self = run.lock()) self->loadByteZ(loader, bytesOf(a, 0), context);
        else loadWithCodeImport(loader, bytesOf(a, 0), context, flash::system::ApplicationDomain::currentDomain());
        return flash::Value();
    });
    hook(u"__cacheGet", [](SwfFixer& f, Args a) {
        const auto key = textOf(a, 0);
        return key ? orNone(f.cacheGet(*key)) : flash::Value(flash::null);
    }, none);
    hook(u"__cachePut", [](SwfFixer& f, Args a) {
        if (const auto key = textOf(a, 0)) f.cachePut(*key, bytesOf(a, 1));
        return flash::Value();
    }, nullptr);
    hook(u"__cacheDel", [](SwfFixer& f, Args a) {
        if (const auto key = textOf(a, 0)) f.cacheDel(*key);
        return flash::Value();
    }, nullptr);
    hook(u"__dlLog", [](SwfFixer& f, Args a) {
        if (const auto path = textOf(a, 0)) f.dlLog(*path, countOf(a, 1));
        return flash::Value();
    }, nullptr);
    hook(u"__dlTrace", [](SwfFixer& f, Args a) {
        if (const auto path = textOf(a, 0)) f.dlTrace(*path, countOf(a, 1));
        return flash::Value();
    }, nullptr);
    hook(u"__loadFail", [](SwfFixer& f, Args a) {
        if (const auto path = textOf(a, 0)) f.loadFail(*path, a.size() > 1 ? a[1].toInt32() : 0);
        return flash::Value();
    }, nullptr);
    hook(u"__missing", [](SwfFixer& f, Args a) {
        if (const auto path = textOf(a, 0)) f.markMissing(*path);
        return flash::Value();
    }, nullptr);
    hook(u"__isMissing", [](SwfFixer& f, Args a) {
        const auto address = textOf(a, 0);
        return flash::Value(address ? f.isMissing(*address) : false);
    }, [](Args) { return flash::Value(false); });
    hook(u"__softGet", [](SwfFixer& f, Args a) {
        const auto address = textOf(a, 0);
        return address ? orNone(f.softGet(*address)) : flash::Value(flash::null);
    }, none);
    hook(u"__softPut", [](SwfFixer& f, Args a) {
        if (const auto address = textOf(a, 0)) f.softPut(*address, bytesOf(a, 1));
        return flash::Value();
    }, nullptr);
}

void SwfFixer::loadByteZ(flash::Object& loader, const BytesPtr& bytes,
                         std::shared_ptr<flash::system::LoaderContext> context) {
    loadWithCodeImport(loader, bytes, std::move(context), gameDomain_ ? gameDomain_ : hostDomain_);
}

// ---- the movie patch

SwfFixer::BytesPtr SwfFixer::fix(const BytesPtr& input) {
    if (!input) return input;
    const std::span<const uint8_t> in = input->view();
    if (!MoviePatcher::looksLikeMovie(in)) return input;
    try {
        const std::u16string signature = MoviePatcher::signature(in);
        if (record_.cleanMovies.count(signature)) return input;
        const auto stored = store_.fileFor(signature, u"swf");
        if (auto copy = CacheFiles::read(stored)) {
            if (MoviePatcher::isWholeOutput(*copy)) {
                log(u"SwfFixer: já corrigido, veio do cache (" + num(wholeMbOf(int64_t(copy->size()))) + u" MB)");
                return ByteArray::fromBytes(std::move(*copy));
            }
            CacheFiles::remove(stored);  // cut short or damaged on disk: patched again below
        }
        // A movie without the name, seen in an earlier run: not unpacked and scanned again.
        const auto clean = store_.fileFor(signature, u"clean");
        if (clean->exists()) {
            record_.cleanMovies.insert(signature);
            return input;
        }
        const uint8_t form = in[0];
        if (form != 'F' && form != 'C' && form != 'Z') return input;
        MoviePatcher::Patched patched;
        try {
            patched = MoviePatcher::patch(in);
        } catch (const flash::Error& e) {
            log(u"SwfFixer: não descompactou (" + e.message() + u")");
            return input;
        }
        if (patched.matches == 0) {
            record_.cleanMovies.insert(signature);
            store_.writeLater(clean, flash::utils::Bytes{});
            return input;
        }
        // One buffer for the result and the store's write: the result copies it only if the caller
        // changes it.
        auto movie = std::make_shared<const flash::utils::Bytes>(std::move(patched.movie));
        store_.writeLater(stored, movie);
        const auto length = static_cast<int64_t>(movie->size());
        auto result = ByteArray::fromShared(std::move(movie));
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
        auto bytes = store_.get(key, now());
        if (!bytes) {
            ++record_.cacheMiss;
            return nullptr;
        }
        ++record_.cacheHits;
        record_.cacheHitBytes += static_cast<int64_t>(bytes->size());
        return ByteArray::fromBytes(std::move(*bytes));
    } catch (const std::exception&) {
        ++record_.cacheMiss;
        return nullptr;
    }
}

void SwfFixer::cachePut(const std::u16string& key, const BytesPtr& bytes) {
    if (emptyBytes(bytes)) return;
    if (bytes->length() >= LOG_FROM_BYTES) {
        const size_t bar = key.find(u'|');
        const std::u16string_view address = bar == std::u16string::npos ? std::u16string_view(key)
                                                                        : std::u16string_view(key).substr(bar + 1);
        log(u"baixou " + num(kbOf(bytes->length())) + u" KB: " + withoutQuery(address));
    }
    try {
        store_.put(key, bytes->view());
    } catch (const std::exception&) {
    }
}

void SwfFixer::cacheDel(const std::u16string& key) {
    try {
        store_.del(key);
    } catch (const std::exception&) {
    }
}

// ---- per-server copies

void SwfFixer::softPut(const std::u16string& address, const BytesPtr& bytes) {
    if (address.empty() || emptyBytes(bytes)) return;
    try {
        soft_.put(address, bytes->view());
    } catch (const std::exception&) {
    }
}

SwfFixer::BytesPtr SwfFixer::softGet(const std::u16string& address) {
    try {
        auto copy = soft_.get(address);
        return copy ? ByteArray::fromBytes(std::move(*copy)) : nullptr;
    } catch (const std::exception&) {
        return nullptr;
    }
}

// ---- the missing list

void SwfFixer::markMissing(const std::u16string& path) { missing_.mark(path, now()); }

void SwfFixer::noteFail(const std::u16string& path) { missing_.noteFail(path, now()); }

bool SwfFixer::isMissing(const std::u16string& address) {
    if (address.empty()) return false;
    if (!missing_.matches(address, now())) return false;
    ++record_.missingSkipped;
    if (record_.missingSkipped <= 3)
        log(u"pulando arquivo que não existe no servidor: " + std::u16string(beforeQuery(address)));
    return true;
}

// ---- download log lines

void SwfFixer::dlLog(const std::u16string& path, int64_t bytes) {
    if (bytes >= LOG_FROM_BYTES) log(u"baixou " + num(kbOf(bytes)) + u" KB (sem cache): " + withoutQuery(path));
}

void SwfFixer::dlTrace(const std::u16string& path, int64_t bytes) {
    log(u"baixou " + num(kbOf(bytes)) + u" KB: " + withoutQuery(path));
}

void SwfFixer::loadFail(const std::u16string& path, int32_t status) {
    if (status <= 0 && missing_.known(path)) return;
    std::u16string line = u"FALHOU download";
    if (status > 0) line += u" (" + num(status) + u")";
    log(line + u": " + withoutQuery(path));
    noteFail(path);
}

// ---- the whole cache

double SwfFixer::cacheSize() const { return store_.size(); }

bool SwfFixer::clearCache() {
    missing_.forget();
    return store_.clear();
}

void SwfFixer::pruneOld() {
    const int64_t deleted = store_.prune(now());
    if (deleted > 0) log(u"cache: " + num(deleted) + u" arquivos antigos apagados");
}

}  // namespace host
