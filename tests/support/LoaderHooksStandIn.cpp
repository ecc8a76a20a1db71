#include "support/LoaderHooksStandIn.h"

#include "flash/core/NativeLibrary.h"
#include "flash/core/Utf8.h"

namespace testsupport {
namespace {

using flash::Value;

// "ttl|http://h/a.png?x=1" -> "http://h/a.png"
std::u16string addressOfKey(std::u16string key) {
    // A key without a bar or a query passes through unchanged, so a plain address works as a key
    // too.
    if (const size_t bar = key.find(u'|'); bar != std::u16string::npos) key.erase(0, bar + 1);
    if (const size_t query = key.find(u'?'); query != std::u16string::npos) key.erase(query);
    return key;
}

std::u16string textArg(std::span<const Value> args) {
    return args.empty() || args[0].isNullish() ? std::u16string() : args[0].toString();
}

}  // namespace

LoaderHooksStandIn::LoaderHooksStandIn()
    : loaderClass_(flash::NativeLibrary::named(flash::NativeLibrary::RUNTIME).find(u"flash.display.Loader")) {
    // The file cache by key, and the per-server copy by address (what lineage B's fetches ask).
    for (const char16_t* hook : {u"__cacheGet", u"__softGet"})
        install(hook, [this, hook](flash::Object&, std::span<const Value> args) -> Value {
            const std::u16string address = addressOfKey(textArg(args));
            // Noted before the search, so `calls` also shows the misses, while `fetched` below
            // gets only the hits.
            calls.push_back(flash::toUtf8(hook) + " " + flash::toUtf8(address));
            const auto found = held_.find(address);
            if (found == held_.end()) return flash::null;
            fetched.push_back(address);
            return Value(flash::utils::ByteArray::fromText(found->second));
        });
    install(u"__isMissing", [this](flash::Object&, std::span<const Value> args) -> Value {
        // The argument is compared whole, with no prefix or query cut off as for the cache keys,
        // so missing() needs the exact address the loader asks about.
        const std::u16string address = textArg(args);
        calls.push_back("__isMissing " + flash::toUtf8(address));
        return Value(missing_.count(address) != 0);
    });
    install(u"__lofix", [this](flash::Object&, std::span<const Value> args) -> Value {
        const auto bytes = args.empty() ? nullptr : args[0].as<flash::utils::ByteArray>();
        // Anything that is not a byte array goes back as it came and is not noted in `calls`.
        if (!bytes) return args.empty() ? Value() : args[0];
        calls.push_back("__lofix " + std::to_string(bytes->length()));
        // Without a patch the loader gets the very same array back; with one it gets a new array
        // made from the patched bytes.
        if (!patch) return Value(bytes);
        return Value(flash::utils::ByteArray::fromText(patch(std::string(bytes->bytes().begin(), bytes->bytes().end()))));
    });
}

LoaderHooksStandIn::~LoaderHooksStandIn() {
    // An empty function marks a name that had no hook before, which must be removed rather than
    // set to something that cannot be called.
    for (const auto& [name, fn] : before_) {
        if (fn)
            loaderClass_->setPrototypeFunction(name, fn);
        else
            loaderClass_->removePrototypeFunction(name);
    }
}

void LoaderHooksStandIn::install(const std::u16string& name, flash::PrototypeFn fn) {
    const flash::PrototypeFn* old = loaderClass_->findPrototypeFunction(name);
    // emplace keeps an existing entry, so even a second install under one name would leave the
    // original hook to be restored.
    before_.emplace(name, old ? *old : flash::PrototypeFn());
    loaderClass_->setPrototypeFunction(name, std::move(fn));
}

void LoaderHooksStandIn::hold(const std::u16string& address, const std::string& bytes) {
    // The address must carry no "|" or query, because keys lose both before the lookup and would
    // never match it. Holding an address again replaces its bytes.
    held_[address] = bytes;
}

void LoaderHooksStandIn::missing(const std::u16string& address) {
    missing_.insert(address);
}

}  // namespace testsupport
