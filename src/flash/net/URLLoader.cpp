/*
 * Runs one HTTP load at a time and turns its outcome into events. load() builds an HttpRequest
 * from the URLRequest, starts it on the engine and returns; onProgress and onDone take the
 * engine's callbacks, and fail sends the error events. A load carries the value generation_ had
 * when it began, and close() raises that counter, so callbacks with an older number are dropped.
 * Listeners run inside dispatchEvent and may call load or close, so the counter is compared again
 * before a second event goes out.
 */
#include "flash/net/URLLoader.h"

#include <algorithm>
#include <limits>

#include "flash/core/CaseMapping.h"
#include "flash/core/Error.h"
#include "flash/core/Player.h"
#include "flash/core/Registration.h"
#include "flash/core/Utf8.h"
#include "flash/events/Event.h"
#include "flash/events/HTTPStatusEvent.h"
#include "flash/events/IOErrorEvent.h"
#include "flash/events/ProgressEvent.h"
#include "flash/events/SecurityErrorEvent.h"
#include "flash/net/HttpEngine.h"
#include "flash/net/URLLoaderDataFormat.h"
#include "flash/net/URLRequestMethod.h"
#include "flash/net/URLVariables.h"

namespace flash::net {
namespace {

// Http goes to the engine, Other ends in a security error, and None, as for a relative or empty
// address, in an I/O error.
enum class Scheme { Http, Other, None };

// RFC 3986: a scheme is a letter, then letters, digits, "+", "-" or ".", then ":".
Scheme schemeOf(std::u16string_view url) {
    size_t i = 0;
    while (i < url.size()) {
        const char16_t c = asciiLower(url[i]);
        const bool ok = (c >= u'a' && c <= u'z') || (i > 0 && ((c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.'));
        if (!ok) break;
        ++i;
    }
    // "img/a.png" stops at the slash, not at a colon, and is None; "http:a" has a scheme but lacks
    // the two slashes, so it ends up as Other.
    if (i == 0 || i >= url.size() || url[i] != u':') return Scheme::None;
    std::u16string scheme;
    for (size_t k = 0; k < i; ++k) scheme.push_back(asciiLower(url[k]));
    if ((scheme == u"http" || scheme == u"https") && url.substr(i, 3) == u"://") return Scheme::Http;
    return Scheme::Other;
}

// libcurl wants an address of plain ASCII without blanks.
std::string encodeAddress(std::u16string_view url) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out;
    // Works on UTF-8 bytes, so "é" becomes "%C3%A9" and a blank "%20". A "%" passes through, which
    // keeps escapes already in the address from being encoded twice.
    for (unsigned char c : toUtf8(url)) {
        if (c <= 0x20 || c >= 0x7F) {
            out.push_back('%');
            out.push_back(digits[c >> 4]);
            out.push_back(digits[c & 15]);
        } else {
            out.push_back(static_cast<char>(c));
        }
    }
    return out;
}

std::u16string decodeText(const utils::Bytes& body) {
    std::string_view s(reinterpret_cast<const char*>(body.data()), body.size());
    // A UTF-8 byte order mark left in place would become part of the text or of the first
    // variable's name.
    if (s.size() >= 3 && s.substr(0, 3) == "\xEF\xBB\xBF") s.remove_prefix(3);
    return fromUtf8(s);
}

uint32_t clampUint(uint64_t v) {
    return static_cast<uint32_t>(std::min<uint64_t>(v, std::numeric_limits<uint32_t>::max()));
}

}  // namespace

URLLoader::~URLLoader() {
    cancelTransfer();
}

void URLLoader::cancelTransfer() {
    // The engine is held weakly and may be gone already; a transfer_ of 0 means none is running.
    if (auto engine = engine_.lock(); engine && transfer_) engine->cancel(transfer_);
    transfer_ = 0;
}

// Moves the constructor's request out of initial_, so a second call would start nothing. The load
// waits until here because load() needs a weak pointer to this object, which is not available
// inside its constructor.
void URLLoader::initialize() {
    if (auto request = std::move(initial_)) load(request);
}

void URLLoader::setDataFormat(std::u16string_view format) {
    if (format != URLLoaderDataFormat::BINARY && format != URLLoaderDataFormat::TEXT &&
        format != URLLoaderDataFormat::VARIABLES)
        throw errors::notAcceptedValue(u"dataFormat");
    dataFormat_ = std::u16string(format);
}

void URLLoader::close() {
    ++generation_;  // whatever is already posted for the old load is dropped on arrival
    cancelTransfer();
}

void URLLoader::load(const std::shared_ptr<URLRequest>& request) {
    if (!request) throw errors::nullParameter(u"request");
    // Must come before the generation is read: close() raises the counter, and this load's
    // callbacks have to carry the new value.
    close();
    const uint64_t generation = generation_;
    bytesLoaded_ = bytesTotal_ = 0;
    url_ = request->url();

    HttpRequest http;
    http.post = request->method() == URLRequestMethod::POST;
    http.contentType = toUtf8(request->contentType());
    std::u16string url = url_;
    const Value& data = request->data();
    if (auto bytes = data.as<utils::ByteArray>()) {
        // Bytes are a body; a GET has none.
        if (http.post) http.body.assign(bytes->bytes().begin(), bytes->bytes().end());
    } else if (!data.isNullish()) {
        const std::u16string text = data.as<URLVariables>() ? data.as<URLVariables>()->toString() : data.toString();
        if (http.post) {
            http.body = toUtf8(text);
        } else if (!text.empty()) {
            // "a?x=1" with the text "y=2" becomes "a?x=1&y=2". The query goes onto the copy, so
            // url_ still holds the address as requested for the error events.
            url += url.find(u'?') == std::u16string::npos ? u'?' : u'&';
            url += text;
        }
    }

    std::weak_ptr<URLLoader> self = weakAs<URLLoader>();
    const Scheme scheme = schemeOf(url);
    if (scheme != Scheme::Http) {
        const bool security = scheme == Scheme::Other;
        // Posted rather than called, so listeners added after load() returns still hear the
        // failure; the generation test drops it if load() or close() came in between.
        Player::current().post(
            [self, generation, security] {
                if (auto loader = self.lock(); loader && loader->generation_ == generation)
                    loader->fail(security, 0, loader->url_);
            },
            self);
        return;
    }
    http.url = encodeAddress(url);
    auto engine = HttpEngine::shared();
    engine_ = engine;
    // Both callbacks hold the loader weakly, so a running transfer does not keep it alive.
    transfer_ = engine->start(
        http,
        [self, generation](uint64_t loaded, uint64_t total) {
            if (auto loader = self.lock()) loader->onProgress(generation, loaded, total);
        },
        [self, generation](HttpResult result) {
            if (auto loader = self.lock()) loader->onDone(generation, result);
        });
}

void URLLoader::onProgress(uint64_t generation, uint64_t loaded, uint64_t total) {
    if (generation != generation_) return;
    // A listener may release the last outside reference while the event is being dispatched.
    auto keep = shared_from_this();
    bytesLoaded_ = clampUint(loaded);
    bytesTotal_ = clampUint(total);
    events::ProgressEvent e(events::ProgressEvent::PROGRESS, false, false, bytesLoaded_, bytesTotal_);
    dispatchEvent(e);
}

void URLLoader::fail(bool security, int32_t status, const std::u16string& url) {
    auto keep = shared_from_this();
    const uint64_t generation = generation_;
    if (security) {
        events::SecurityErrorEvent e(events::SecurityErrorEvent::SECURITY_ERROR, false, false,
                                     u"Error #2048: Security sandbox violation: cannot load data from " + url + u".", 2048);
        dispatchEvent(e);
        return;
    }
    events::HTTPStatusEvent statusEvent(events::HTTPStatusEvent::HTTP_STATUS, false, false, status);
    statusEvent.setResponseURL(url);
    dispatchEvent(statusEvent);
    if (generation != generation_) return;  // a listener started another load
    events::IOErrorEvent e(events::IOErrorEvent::IO_ERROR, false, false, u"Error #2032: Stream Error. URL: " + url, 2032);
    dispatchEvent(e);
}

void URLLoader::onDone(uint64_t generation, HttpResult& result) {
    if (generation != generation_) return;
    // Cleared before any event goes out: a listener may start a new load, and clearing later would
    // wipe that transfer's id.
    transfer_ = 0;
    auto keep = shared_from_this();
    if (result.outcome == HttpResult::Outcome::SecurityError) return fail(true, result.status, url_);
    if (result.outcome == HttpResult::Outcome::IoError) return fail(false, result.status, url_);

    events::HTTPStatusEvent statusEvent(events::HTTPStatusEvent::HTTP_STATUS, false, false, result.status);
    statusEvent.setResponseURL(fromUtf8(result.responseUrl));
    dispatchEvent(statusEvent);
    if (generation != generation_) return;

    // Both counts end equal to the body's length, whatever total the progress calls gave. The size
    // is read before the BINARY branch moves the body away.
    bytesLoaded_ = bytesTotal_ = clampUint(result.body.size());
    // The format is read at this point, so a change made during the load, even by the status
    // listener, still counts.
    if (dataFormat_ == URLLoaderDataFormat::BINARY)
        data_ = Value(utils::ByteArray::fromBytes(std::move(result.body)));
    else if (dataFormat_ == URLLoaderDataFormat::VARIABLES)
        data_ = Value(create<URLVariables>(decodeText(result.body)));
    else
        data_ = Value(decodeText(result.body));
    events::Event complete(events::Event::COMPLETE);
    dispatchEvent(complete);
}

namespace {
const auto registration = Registration<URLLoader>(u"flash.net.URLLoader", u"flash.events.EventDispatcher")
                              .constructor<std::shared_ptr<URLRequest>>(nullptr)
                              .method(u"load", &URLLoader::load)
                              .method(u"close", &URLLoader::close)
                              .accessor(u"data", &URLLoader::data, &URLLoader::setData)
                              .accessor(u"dataFormat", &URLLoader::dataFormat, &URLLoader::setDataFormat)
                              .getter(u"bytesLoaded", &URLLoader::bytesLoaded)
                              .getter(u"bytesTotal", &URLLoader::bytesTotal);
}  // namespace

}  // namespace flash::net
