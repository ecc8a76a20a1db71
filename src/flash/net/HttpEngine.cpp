/*
 * Runs HTTP requests on a libcurl multi handle without blocking the caller. start() copies the
 * current settings into a Transfer, adds its easy handle to the multi handle and registers the
 * engine with the player. poll() lets libcurl move bytes through Transfer::write into the
 * transfer's buffer; collect() then turns new bytes and finished transfers into tasks posted to
 * the player. Callbacks are posted, not called here. An easy handle must leave the multi handle
 * before its Transfer is destroyed.
 */
#include "flash/net/HttpEngine.h"

#include <curl/curl.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <vector>

#include "flash/core/CaseMapping.h"
#include "flash/core/Error.h"
#include "flash/core/Utf8.h"

namespace flash::net {
namespace {

// Adds the extra authority (the transfer's copy of the setting) to the system's store of this
// transfer's TLS context. A file or folder that cannot be read adds nothing: the peer must then
// pass the system's store alone.
CURLcode addExtraTrust(CURL*, void* sslContext, void* setting) {
    const std::string& path = *static_cast<const std::string*>(setting);
    if (path.empty()) return CURLE_OK;
    X509_STORE* store = SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(sslContext));
    // The error_code form does not throw, which matters because the caller is libcurl's C code. A
    // path that cannot be examined is tried as a file.
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec))
        X509_STORE_load_path(store, path.c_str());
    else
        X509_STORE_load_file(store, path.c_str());
    return CURLE_OK;
}

// Header values come from callers: a line break would start a header of its own.
std::string headerSafe(const std::string& value) {
    std::string out;
    // The cast keeps bytes from 0x80 up, which would be negative where char is signed.
    // "text/plain\r\nX: 1" becomes "text/plainX: 1", a single header line.
    for (char c : value)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) out.push_back(c);
    return out;
}

bool isHttps(std::string_view url) {
    return equalsIgnoringAsciiCase(fromUtf8(url.substr(0, 6)), u"https:");
}

}  // namespace

// Holds what libcurl points into while the request runs: body, trust path, error buffer and the
// object itself. It must keep its address, which the unique_ptr in transfers_ ensures even when
// ownership moves.
struct HttpEngine::Transfer {
    uint64_t id = 0;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string body;  // the POST body, which libcurl reads in place
    std::string trust;  // the extra authority when the transfer started
    utils::Bytes received;
    size_t reported = 0;
    size_t cap = 0;  // the response limit when the transfer started
    // Set when write() refuses data; libcurl then reports only a write error, and collect() uses
    // this flag to name the cause.
    bool overflow = false;
    Progress progress;
    Done done;
    char error[CURL_ERROR_SIZE] = {};

    // The handle goes before the header list it refers to; the member strings outlive both.
    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
        curl_slist_free_all(headers);
    }

    // libcurl treats a piece not taken whole as a failure, so this stores all n bytes or returns
    // 0.
    static size_t write(char* data, size_t size, size_t count, void* self) {
        auto* t = static_cast<Transfer*>(self);
        const size_t n = size * count;
        const size_t cap = t->cap;
        const size_t need = t->received.size() + n;
        if (need > cap) {
            t->overflow = true;
            return 0;  // aborts the transfer
        }
        try {
            if (need > t->received.capacity()) {
                // Room for the announced length at once; otherwise doubling, but never past the cap.
                curl_off_t announced = -1;
                curl_easy_getinfo(t->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
                // With 16384 bytes held at full capacity and 4000 more arriving, doubling asks for
                // 32768. An announced length of 100000 is taken instead, and a cap of 30000 cuts
                // either to 30000.
                size_t room = std::max(need, t->received.capacity() * 2);
                if (announced > 0 && static_cast<uint64_t>(announced) >= need) room = static_cast<size_t>(announced);
                t->received.reserve(std::min(room, cap));
            }
            t->received.insert(t->received.end(), data, data + n);
        } catch (const std::bad_alloc&) {
            // An exception must not pass through libcurl's C frames, so lack of memory ends the
            // transfer like an answer over the limit.
            t->overflow = true;
            return 0;
        }
        return n;
    }
};

HttpEngine& HttpEngine::instance() {
    return Player::currentState<HttpEngine>();
}

std::shared_ptr<HttpEngine> HttpEngine::shared() {
    return Player::current().stateShared<HttpEngine>();
}

HttpEngine::HttpEngine() {
    static std::once_flag once;
    // The global set-up belongs to the process, while engines come and go with their players.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    multi_ = curl_multi_init();
}

HttpEngine::~HttpEngine() {
    // libcurl wants this order: detach the easy handles, clean them up (clear() does), then clean
    // up the multi handle. Unfinished transfers end without a call to Done.
    for (auto& [id, t] : transfers_) curl_multi_remove_handle(multi_, t->easy);
    transfers_.clear();
    if (multi_) curl_multi_cleanup(multi_);
}

size_t HttpEngine::responseLimit() {
    return instance().responseCap_;
}

void HttpEngine::setResponseLimit(size_t bytes) {
    instance().responseCap_ = bytes;
}

HttpEngine::Timeouts HttpEngine::timeouts() {
    return instance().timeouts_;
}

void HttpEngine::setTimeouts(Timeouts t) {
    // At least 1 ms each: libcurl reads 0 as its own default connect time and as no stall check.
    instance().timeouts_ = {std::max(t.connectMs, 1), std::max(t.stallMs, 1)};
}

std::string HttpEngine::extraCertificateAuthority() {
    return instance().extraTrust_;
}

void HttpEngine::setExtraCertificateAuthority(std::string path) {
    HttpEngine& engine = instance();
    if (engine.extraTrust_ == path) return;
    engine.extraTrust_ = std::move(path);
    ++engine.trustGeneration_;
}

// The multi handle owns the kept connections, so dropping them means replacing it, which needs an
// engine without transfers. If the setting goes from generation 0 to 1 during a download, this
// returns false until transfers_ is empty; the next start then replaces the handle and gets true.
bool HttpEngine::reusesUnder(uint64_t generation) {
    if (generation == poolGeneration_) return true;
    if (!transfers_.empty()) return false;
    // Idle: the connections kept open were verified under the old setting; start a fresh pool.
    curl_multi_cleanup(multi_);
    multi_ = curl_multi_init();
    poolGeneration_ = generation;
    return true;
}

uint64_t HttpEngine::start(const HttpRequest& request, Progress progress, Done done) {
    Player& player = Player::current();  // the loop that will move the transfer on
    auto t = std::make_unique<Transfer>();
    t->id = nextId_++;
    t->progress = std::move(progress);
    t->done = std::move(done);
    t->body = request.body;
    t->cap = responseCap_;
    t->trust = extraTrust_;
    t->easy = curl_easy_init();
    if (!t->easy || !multi_) throw Error(u"HTTP is not available");
    CURL* e = t->easy;
    curl_easy_setopt(e, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // A secure request is never led on to a plain address, where its answer could be changed.
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, isHttps(request.url) ? "https" : "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 10L);
    // A server that accepts and then stays silent would hold the loader for ever.
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeouts_.connectMs));
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
    // Rounded up to whole seconds: 1500 ms gives 2, and 1 ms gives 1 rather than 0, which would
    // switch the check off.
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, static_cast<long>((timeouts_.stallMs + 999) / 1000));
    // An answer that announces more than the limit is refused before its body comes.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t->cap));
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::write);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->error);
    curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(e, CURLOPT_SSL_CTX_FUNCTION, &addExtraTrust);
    curl_easy_setopt(e, CURLOPT_SSL_CTX_DATA, &t->trust);
    // A cached store would outlive a change of the setting, and so would a connection it verified.
    if (!t->trust.empty()) curl_easy_setopt(e, CURLOPT_CA_CACHE_TIMEOUT, 0L);
    // This comes before curl_multi_add_handle because it may replace multi_. If the old pool must
    // stay, the transfer opens its own connection and closes it afterwards, leaving none behind
    // for others.
    if (!reusesUnder(trustGeneration_)) {
        curl_easy_setopt(e, CURLOPT_FRESH_CONNECT, 1L);
        curl_easy_setopt(e, CURLOPT_FORBID_REUSE, 1L);
    }
    if (request.post) {
        curl_easy_setopt(e, CURLOPT_POST, 1L);
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, t->body.data());
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t->body.size()));
        t->headers = curl_slist_append(t->headers, ("Content-Type: " + headerSafe(request.contentType)).c_str());
        // An empty value removes libcurl's own header, which could make a larger POST wait for the
        // server's consent before sending its body.
        t->headers = curl_slist_append(t->headers, "Expect:");
        curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
    }
    if (curl_multi_add_handle(multi_, e) != CURLM_OK) throw Error(u"HTTP transfer could not start");
    const uint64_t id = t->id;
    transfers_.emplace(id, std::move(t));
    player.addIoSource(this);
    return id;
}

// An unknown or finished id is ignored. Tasks already posted hold their own copy of the callback
// and are not withdrawn here.
void HttpEngine::cancel(uint64_t id) {
    auto it = transfers_.find(id);
    if (it == transfers_.end()) return;
    curl_multi_remove_handle(multi_, it->second->easy);
    transfers_.erase(it);
}

// Waits only if waitMs is positive and the first pass yielded nothing, so that the player can run
// new tasks at once; a second pass follows the wait.
void HttpEngine::poll(int waitMs) {
    if (transfers_.empty()) return;
    int running = 0;
    curl_multi_perform(multi_, &running);
    if (collect() || waitMs <= 0 || transfers_.empty()) return;
    curl_multi_poll(multi_, nullptr, 0, waitMs, nullptr);
    curl_multi_perform(multi_, &running);
    collect();
}

// Posts at most one progress task per transfer for all bytes since the last look, and does so
// before the completions. Returns true when it posted progress or finished a transfer. Without a
// player it leaves libcurl's messages queued.
bool HttpEngine::collect() {
    Player* player = Player::currentOrNull();
    if (!player) return false;
    bool posted = false;
    for (auto& [id, t] : transfers_) {
        if (t->received.size() == t->reported || !t->progress) continue;
        t->reported = t->received.size();
        long status = 0;
        curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
        if (status >= 400) continue;  // an error page is no progress of the answer
        curl_off_t length = -1;
        curl_easy_getinfo(t->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        const uint64_t total = length > 0 ? static_cast<uint64_t>(length) : 0;
        player->post([fn = t->progress, loaded = uint64_t(t->reported), total] { fn(loaded, total); });
        posted = true;
    }
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        Transfer* raw = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &raw);
        auto it = raw ? transfers_.find(raw->id) : transfers_.end();
        if (it == transfers_.end()) continue;
        std::unique_ptr<Transfer> t = std::move(it->second);
        transfers_.erase(it);
        curl_multi_remove_handle(multi_, t->easy);

        HttpResult result;
        long status = 0;
        curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
        result.status = static_cast<int32_t>(status);
        char* effective = nullptr;
        curl_easy_getinfo(t->easy, CURLINFO_EFFECTIVE_URL, &effective);
        if (effective) result.responseUrl = effective;
        const CURLcode code = msg->data.result;
        // libcurl counts a 404 as a success, so the status decides too: 200 hands over the body,
        // while 404 becomes an IoError and its page is dropped.
        if (code == CURLE_OK && status < 400) {
            result.outcome = HttpResult::Outcome::Done;
            result.body = std::move(t->received);
        } else if (code == CURLE_OK) {
            result.outcome = HttpResult::Outcome::IoError;
            result.error = "HTTP status " + std::to_string(status);
        } else if (code == CURLE_UNSUPPORTED_PROTOCOL) {
            result.outcome = HttpResult::Outcome::SecurityError;
            result.error = t->error[0] ? t->error : curl_easy_strerror(code);
        } else {
            result.outcome = HttpResult::Outcome::IoError;
            result.error = t->overflow || code == CURLE_FILESIZE_EXCEEDED ? "response too large"
                                                                           : (t->error[0] ? t->error : curl_easy_strerror(code));
        }
        if (t->done) player->post([fn = std::move(t->done), r = std::move(result)]() mutable { fn(std::move(r)); });
        posted = true;
    }
    return posted;
}

}  // namespace flash::net
