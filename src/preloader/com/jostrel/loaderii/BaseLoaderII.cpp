/*
 * Fetches the bytes for one request at a time and reports the result as events. startLoad() forms
 * the cache keys, asks the host, and sends an HTTP request only if the host has nothing to give.
 * Transfer events then lead to complete() or fail(), and fail() goes back into startLoad() until
 * the retries are used up. The attempt counter ties this together: delayed steps and transfer
 * reports act only if they belong to the current attempt. Which keys, checks and logs apply is
 * read from the running edition's profile.
 */
#include "com/jostrel/loaderii/BaseLoaderII.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "com/jostrel/loader/LoaderManagerII.h"
#include "com/jostrel/loader/QueueCallback.h"
#include "com/jostrel/loaderii/CacheKeys.h"
#include "com/jostrel/loaderii/HostHooks.h"
#include "com/jostrel/loaderii/LoaderEventII.h"
#include "com/jostrel/ui/ComponentSetting.h"
#include "com/jostrel/ui/vo/FileVo.h"
#include "edition/AbsentMember.h"
#include "edition/PreloaderRun.h"
#include "edition/ResetRegistry.h"
#include "edition/RunningPreloader.h"
#include "flash/core/Registration.h"
#include "flash/events/ErrorEvent.h"
#include "flash/events/HTTPStatusEvent.h"
#include "flash/events/IOErrorEvent.h"
#include "flash/events/ProgressEvent.h"
#include "flash/events/SecurityErrorEvent.h"
#include "flash/net/URLLoaderDataFormat.h"
#include "flash/net/URLRequest.h"
#include "flash/net/URLRequestMethod.h"
#include "flash/net/URLVariables.h"

namespace com::jostrel::loaderii {
namespace {

using flash::Value;
using flash::events::Event;
using loader::data::LoaderInfo;
using ui::ComponentSetting;

const char16_t* const kClassName = u"com.jostrel.loaderii.BaseLoaderII";

edition::PreloaderStatic<int32_t> errorScope(3000);

// A missing method counts as GET. The comparison is exact, so any other text, even "get" in lower
// case, is sent as POST.
bool isGet(const Value& method) {
    return method.isNullish() || method.toString() == flash::net::URLRequestMethod::GET;
}

// The query values in one order whatever order they were set in, so that one set of values gives
// one text, in the cache key and on the wire alike.
std::shared_ptr<flash::net::URLVariables> orderedValues(const Value& urlArgs) {
    // Null tells startLoad() that the values are not an object, and it then uses their plain text
    // instead.
    auto source = urlArgs.isObject() ? urlArgs.toObject() : nullptr;
    if (!source) return nullptr;
    std::vector<flash::Object::DynamicEntry> pairs = source->dynamicProperties();
    // Sorting by name makes b=2, a=1 and a=1, b=2 give the same text and so the same cache key.
    // Without it one file could be held under several keys.
    std::stable_sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    auto values = flash::create<flash::net::URLVariables>();
    for (const auto& [name, value] : pairs) values->set(name, value);
    return values;
}

// For these statuses a repeat is pointless, so __onStatus() uses up the retries at once and tells
// the host that the address is missing.
bool statusMeansMissing(int32_t status) {
    return status == 403 || status == 404 || status == 410;
}

}  // namespace

int32_t BaseLoaderII::ERROR_SCOPE() {
    return *errorScope;
}

void BaseLoaderII::setERROR_SCOPE(int32_t bytes) {
    errorScope = bytes;
}

BaseLoaderII::BaseLoaderII(std::shared_ptr<flash::events::EventDispatcher> target) : EventDispatcher(target) {}

void BaseLoaderII::initialize() {
    EventDispatcher::initialize();
    _urlLoader = flash::create<flash::net::URLLoader>();
    // Binary format keeps the content as raw bytes, which the size checks and the host's caches
    // work on.
    _urlLoader->setDataFormat(flash::net::URLLoaderDataFormat::BINARY);
    _urlLoader->addEventListener(Event::COMPLETE, this, &BaseLoaderII::__onComplete);
    _urlLoader->addEventListener(flash::events::ProgressEvent::PROGRESS, this, &BaseLoaderII::__onProgress);
    _urlLoader->addEventListener(flash::events::HTTPStatusEvent::HTTP_STATUS, this, &BaseLoaderII::__onStatus);
    _urlLoader->addEventListener(flash::events::IOErrorEvent::IO_ERROR, this, &BaseLoaderII::__onError);
    _urlLoader->addEventListener(flash::events::SecurityErrorEvent::SECURITY_ERROR, this, &BaseLoaderII::__onError);
}

std::u16string BaseLoaderII::absolute(const std::u16string& path) {
    const Value& base = *ComponentSetting::CLIENT_BASE;
    if (path.empty() || path.find(u"://") != std::u16string::npos || base.isNullish()) return path;
    const std::u16string prefix = base.toString();
    return prefix.empty() ? path : prefix + path;
}

void BaseLoaderII::startLoad(const std::u16string& path, const Value& urlArgs, bool firstLoad, const Value& method) {
    // Makes everything scheduled or sent for the previous attempt stale, since later() and the
    // transfer handlers compare against this number.
    ++_attempt;
    _isLoading = true;
    // Only a first load starts the count afresh; a retry keeps the count, the last status and the
    // path, or it would repeat without end.
    if (firstLoad) {
        _lastStatus = 0;
        _currentTryTime = 0;
        _currentLoadPath = path;
    }
    const std::u16string address = absolute(path);
    const bool get = isGet(method);
    _method = get ? Value(flash::net::URLRequestMethod::GET) : Value(flash::net::URLRequestMethod::POST);
    // Must be cleared before the keys are formed: held bytes left from an earlier attempt would
    // make the return after formKeys() fire with nothing sent or scheduled.
    _cachedData.reset();
    _cacheKey.reset();
    if (auto values = orderedValues(urlArgs)) {
        _query = values;
        _queryText = values->toString();
    } else {
        _query.reset();
        _queryText = urlArgs.isNullish() ? std::u16string() : urlArgs.toString();
    }

    // The host already knows this address as missing. Setting the count to its limit makes fail()
    // skip the retries, and the delay keeps the failure from reaching listeners before startLoad()
    // has returned.
    if (firstLoad && get && !address.empty() && HostHooks::isMissing(*this, CacheKeys::withoutQuery(address))) {
        _currentTryTime = RETRIES;
        later(&BaseLoaderII::fail);
        return;
    }
    formKeys(address, get, firstLoad);
    // formKeys() has already found the content and scheduled its delivery; going on would download
    // it as well.
    if (_cachedData) return;

    _softUrl.reset();
    // The address without its query serves as a second name at the host, used only when no cache
    // key could be formed. It is kept on a retry too, so that complete() can still store the
    // content under it.
    if (get && !_cacheKey && !address.empty()) {
        _softUrl = CacheKeys::withoutQuery(address);
        if (firstLoad && askHost(*_softUrl, true)) return;
    }
    // Editions that do not ask while forming keys ask once here, with whichever key won in the
    // end.
    if (_cacheKey && !edition::loader().fetchAsksEachKey && firstLoad && askHost(*_cacheKey, false)) return;
    send(address, get);
}

// Keys only for a GET with an address: an md5 or ttl key, which a hash key may replace. An
// edition that asks each key in turn stops at the first one the host holds.
void BaseLoaderII::formKeys(const std::u16string& address, bool get, bool firstLoad) {
    // POST requests get no key, so their answers are neither looked up in nor stored under the
    // host's cache.
    if (!get || address.empty()) return;
    const auto& profile = edition::loader();
    if (profile.fetchHasMd5Key && info) _cacheKey = CacheKeys::md5Key(info->md5, address, _queryText);
    if (!_cacheKey) _cacheKey = CacheKeys::ttlKey(profile.ttlKeyPrefix, address, _queryText);
    if (_cacheKey && profile.fetchAsksEachKey && firstLoad && askHost(*_cacheKey, false)) return;
    // A hash key replaces the earlier one for the rest of the attempt, including the later store
    // or delete. In an edition that asks each key, the earlier key has by now been asked without
    // success.
    if (auto hash = CacheKeys::hashKey(address, _queryText, _cacheKey.has_value())) {
        _cacheKey = std::move(hash);
        if (profile.fetchAsksEachKey && firstLoad) askHost(*_cacheKey, false);
    }
}

// True when the host holds the content: it is handed on 1 ms later, never inside startLoad.
bool BaseLoaderII::askHost(const std::u16string& key, bool perServerCopy) {
    // The bytes stay in _cachedData until the delayed step runs. That field also tells startLoad()
    // not to send, and tells fail() that the rejected content came from the host.
    _cachedData = HostHooks::heldBytes(*this, perServerCopy ? u"__softGet" : u"__cacheGet", key);
    if (!_cachedData) return false;
    later(&BaseLoaderII::hostContentArrived);
    return true;
}

void BaseLoaderII::later(void (BaseLoaderII::*step)()) {
    // The weak pointer lets the fetcher be destroyed while the timer waits, and the attempt number
    // drops the step if startLoad() or reset() ran in between.
    std::weak_ptr<BaseLoaderII> self = weakAs<BaseLoaderII>();
    const uint64_t attempt = _attempt;
    edition::PreloaderRun::setTimeout(
        [self, attempt, step] {
            auto fetcher = self.lock();
            if (fetcher && fetcher->_attempt == attempt) (fetcher.get()->*step)();
        },
        1);
}

void BaseLoaderII::send(const std::u16string& address, bool get) {
    auto request = flash::create<flash::net::URLRequest>(address);
    request->setMethod(get ? flash::net::URLRequestMethod::GET : flash::net::URLRequestMethod::POST);
    // The object form takes precedence; _queryText is filled for it as well, but then serves only
    // the cache keys.
    if (_query)
        request->setData(Value(_query));
    else if (!_queryText.empty())
        request->setData(Value(_queryText));
    // Set before load(), so that a report raised during that call already counts as belonging to
    // this attempt.
    _transferAttempt = _attempt;
    _urlLoader->load(request);
}

void BaseLoaderII::reset() {
    // Raised before the loader is closed, so anything the close sets off is already stale.
    ++_attempt;
    _isLoading = false;
    info.reset();
    _cachedData.reset();
    _cacheKey.reset();
    _softUrl.reset();
    if (_urlLoader) {
        _urlLoader->close();
        _urlLoader->setData(Value());
    }
}

// ---- completion

void BaseLoaderII::hostContentArrived() {
    if (_isLoading && _cachedData) complete(_cachedData, true);
}

bool BaseLoaderII::endsTransfer() {
    // Clearing the number makes the first ending win: when an error status has ended the transfer,
    // the error or completion event that follows finds no match. Real attempts start at 1, so 0
    // can stand for none.
    if (!_isLoading || _transferAttempt != _attempt) return false;
    _transferAttempt = 0;
    return true;
}

void BaseLoaderII::__onComplete(Event&) {
    if (endsTransfer()) complete(_urlLoader->bytes(), false);
}

void BaseLoaderII::complete(const Bytes& content, bool fromHost) {
    const auto& profile = edition::loader();
    // Without size checks there is nothing left to do for host content; logging and storing
    // concern downloads only.
    if (fromHost && !profile.fetchChecksSizes) return deliver(content);
    if (!fromHost) {
        // -1 marks a completion without bytes, as distinct from an empty file, which logs 0.
        const Value count(content ? static_cast<double>(content->length()) : -1.0);
        if (!_cacheKey || profile.fetchLogsKeyedFetches)
            HostHooks::report(*this, profile.fetchLogHook, {Value(_currentLoadPath), count});
        if (!_cacheKey && _softUrl && content)
            HostHooks::report(*this, u"__softPut", {Value(*_softUrl), Value(content)});
        if (_cacheKey && content) HostHooks::report(*this, u"__cachePut", {Value(*_cacheKey), Value(content)});
    }
    Bytes delivered = content;
    // The check may swap the content for a copy without its length prefix, which is why it works
    // on a local pointer and not on the bytes handed to the host.
    if (profile.fetchChecksSizes && !passesSizeChecks(delivered)) return fail();
    deliver(delivered);
}

// The length prefix of a self-sized file (then cut off), else the size the version table gives.
bool BaseLoaderII::passesSizeChecks(Bytes& content) const {
    const int64_t length = content ? content->length() : 0;
    if (info && info->oneselfSize) {
        if (length < 4) return false;
        const auto& b = content->bytes();
        // The prefix is big-endian: bytes 00 00 10 00 give 4096, which fits a file of 4100 bytes
        // exactly. With the default scope of 3000 a difference of 2999 passes and 3000 fails. The
        // bytes are widened to unsigned first so that a high top byte does not shift into the sign
        // bit.
        const int32_t prefix = static_cast<int32_t>(static_cast<uint32_t>(b[0]) << 24 | static_cast<uint32_t>(b[1]) << 16 |
                                                    static_cast<uint32_t>(b[2]) << 8 | static_cast<uint32_t>(b[3]));
        if (std::llabs(static_cast<int64_t>(prefix) - (length - 4)) >= ERROR_SCOPE()) return false;
        content = flash::utils::ByteArray::fromBytes(std::span(b).subspan(4));
        return true;
    }
    const auto entry = info ? ComponentSetting::getFileVo(info->url()) : nullptr;
    // The table's size counts only if its md5 equals the one in the record; with no entry, another
    // md5 or a size of 0 there is nothing to compare, and the content passes.
    if (!entry || entry->md5 != info->md5 || entry->size == 0) return true;
    return std::llabs(static_cast<int64_t>(entry->size) - length) < ERROR_SCOPE();
}

void BaseLoaderII::deliver(const Bytes& content) {
    // Cleared before the event goes out, so a listener sees an idle fetcher and can start the next
    // load from inside its handler.
    _isLoading = false;
    LoaderEventII event(LoaderEventII::COMPLETE, info, content ? Value(content) : Value(flash::null));
    dispatchEvent(event);
}

// ---- failure

void BaseLoaderII::fail() {
    // Host content that failed its check is deleted under its key. The retry does not ask the
    // host, so it fetches from the network.
    if (_cachedData) {
        if (_cacheKey) HostHooks::report(*this, u"__cacheDel", {Value(*_cacheKey)});
        _cachedData.reset();
    }
    // With RETRIES at 3 an address is tried up to four times: the first load and three repeats.
    if (_currentTryTime < RETRIES) {
        ++_currentTryTime;
        // A retry sends the request it repeats: the same method and values, the host not asked.
        startLoad(_currentLoadPath, _query ? Value(_query) : Value(_queryText), false, _method);
        return;
    }
    if (!_isLoading) return;  // a report after the final failure
    // A local hold on the record, because the error callback may call reset() and clear info while
    // the record is still needed for the final event.
    const auto noted = info;
    HostHooks::report(*this, u"__loadFail", {Value(_currentLoadPath), Value(_lastStatus)});
    if (noted) {
        loader::LoaderManagerII::instance()->markFailed(noted->url());
        loader::QueueCallback::call(noted->errorFun, {Value(noted), Value(flash::null)});
    }
    // Busy until the error callback returned: a request it starts never lands on this fetcher first.
    _isLoading = false;
    // Failure uses the same event type as success; null content is what tells a listener the two
    // apart.
    LoaderEventII event(LoaderEventII::COMPLETE, noted, Value(flash::null));
    dispatchEvent(event);
}

void BaseLoaderII::__onStatus(flash::events::HTTPStatusEvent& event) {
    // Drops statuses of a transfer that was replaced, reset or already ended, so they cannot
    // overwrite _lastStatus.
    if (!_isLoading || _transferAttempt != _attempt) return;
    _lastStatus = event.status();
    if (statusMeansMissing(_lastStatus)) {
        // A 404 sets the count to 3, so the fail() below is final, while a 500 leaves the count
        // alone and leads to a retry if any remain.
        _currentTryTime = RETRIES;
        HostHooks::report(*this, u"__missing", {Value(_currentLoadPath)});
    }
    // An error status ends the attempt as it arrives: the transfer error behind it is not counted again.
    if (_lastStatus > 399 && endsTransfer()) fail();
}

void BaseLoaderII::__onError(Event&) {
    if (endsTransfer()) fail();
}

void BaseLoaderII::__onProgress(flash::events::ProgressEvent& event) {
    if (!_isLoading || _transferAttempt != _attempt) return;
    // The record is updated before the event, so listeners reading the byte counts from it see the
    // current values.
    if (info) {
        info->bytesLoaded = event.bytesLoaded();
        info->bytesTotal = event.bytesTotal();
    }
    LoaderEventII progress(LoaderEventII::PROGRESS, info);
    dispatchEvent(progress);
}

namespace {

// Only script access goes through this check; the C++ accessors work in any edition.
void requireErrorScope() {
    edition::requireMember(edition::loader().fetchChecksSizes, kClassName, u"ERROR_SCOPE");
}

// The defaults given to startLoad repeat those in the header, since a script call cannot see C++
// default arguments; the two must be changed together.
const auto registration =
    flash::Registration<BaseLoaderII>(kClassName, u"flash.events.EventDispatcher", "preloader")
        .constructor<std::shared_ptr<flash::events::EventDispatcher>>(nullptr)
        .method(u"startLoad", &BaseLoaderII::startLoad, Value(flash::null), true, Value(u"GET"))
        .getter(u"isLoading", &BaseLoaderII::isLoading)
        .method(u"reset", &BaseLoaderII::reset)
        .field(u"info", &BaseLoaderII::info)
        .staticAccessor(
            u"ERROR_SCOPE",
            +[]() {
                requireErrorScope();
                return BaseLoaderII::ERROR_SCOPE();
            },
            +[](int32_t v) {
                requireErrorScope();
                BaseLoaderII::setERROR_SCOPE(v);
            });

}  // namespace

}  // namespace com::jostrel::loaderii
