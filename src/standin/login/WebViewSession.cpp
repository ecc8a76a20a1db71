/*
 * Follows a chain of pages with one libcurl transfer at a time. open starts a walk, request puts a
 * Step on the multi handle, and poll, called through the player the session registered with, moves
 * it forward. A completed transfer goes through collect to finish, which either requests the next
 * page or ends the walk with an event. Events go out through deliver, which posts them to the
 * player and ties them to the walk number. Each page gets a new easy handle, so the cookies live
 * in the share handle, where later steps find them.
 */
#include "standin/login/WebViewSession.h"

#include <curl/curl.h>

#include "standin/login/PageLinks.h"

namespace standin {

namespace {

// Percent-encodes each byte outside the unreserved set: "a b&" becomes "a%20b%26". The bytes are
// taken as unsigned so that the shift gives an index from 0 to 15 for values above 127 too.
std::string formEncode(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (const unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

}  // namespace

// One transfer with the buffers it uses. libcurl keeps plain pointers to the Step and its body, so
// the Step has to stay at one address until its handle leaves the multi handle.
struct WebViewSession::Step {
    CURL* easy = nullptr;
    std::string url;
    std::string body;  // a POST body, read in place by libcurl
    std::string page;
    bool overflow = false;

    ~Step() {
        if (easy) curl_easy_cleanup(easy);
    }
    static size_t write(char* data, size_t size, size_t count, void* self) {
        auto* s = static_cast<Step*>(self);
        const size_t n = size * count;
        // A page of exactly MAX_PAGE bytes still fits. Taking fewer bytes than offered makes
        // libcurl fail the transfer, so finish sees an error code and reports a dead end.
        if (s->page.size() + n > MAX_PAGE) {
            s->overflow = true;
            return 0;
        }
        s->page.append(data, n);
        return n;
    }
};

WebViewSession::WebViewSession(std::optional<TestAccount> account) : account_(std::move(account)) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    multi_ = curl_multi_init();
    share_ = curl_share_init();
    curl_share_setopt(static_cast<CURLSH*>(share_), CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
}

WebViewSession::~WebViewSession() {
    // The transfer goes first: its easy handle uses both the share and the multi handle, which are
    // released below.
    stop();
    // The player may have been destroyed before the session, so the raw pointer is used only while
    // its life token holds.
    if (player_ && !playerAlive_.expired()) player_->removeIoSource(this);
    curl_share_cleanup(static_cast<CURLSH*>(share_));
    curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

// The query and fragment do not count: "/play/game.html?id=1" is a game page,
// "/login?next=game.html" is not.
bool WebViewSession::isGamePage(std::string_view address) {
    const std::string_view path = address.substr(0, address.find_first_of("?#"));
    constexpr std::string_view page = "game.html";
    return path.size() >= page.size() && path.substr(path.size() - page.size()) == page;
}

void WebViewSession::open(const std::string& address, Events events) {
    stop();
    flash::Player& player = flash::Player::current();
    // The session stays registered between walks, so it is added only when the current player is a
    // different one, after leaving the old one.
    if (player_ != &player) {
        if (player_ && !playerAlive_.expired()) player_->removeIoSource(this);
        player_ = &player;
        playerAlive_ = player.lifeToken();
        player.addIoSource(this);
    }
    events_ = std::move(events);
    steps_ = 0;
    if (isGamePage(address)) {
        // Even with nothing to fetch, the event is posted and not called from inside open.
        deliver([this, address] { if (events_.game) events_.game(address); });
        return;
    }
    request(address, false, {});
}

void WebViewSession::stop() {
    // Counted up even with no transfer running, because an event of the old walk may still be
    // waiting in the player's queue.
    ++walk_;
    if (!step_) return;
    curl_multi_remove_handle(static_cast<CURLM*>(multi_), step_->easy);
    step_.reset();
}

void WebViewSession::clearCookies() {
    // No request is made: a temporary handle attached to the share is enough to empty the cookie
    // store that the steps use.
    CURL* easy = curl_easy_init();
    if (!easy) return;
    curl_easy_setopt(easy, CURLOPT_SHARE, share_);
    curl_easy_setopt(easy, CURLOPT_COOKIELIST, "ALL");
    curl_easy_cleanup(easy);
}

void WebViewSession::request(const std::string& url, bool post, std::string body) {
    auto step = std::make_unique<Step>();
    step->url = url;
    step->body = std::move(body);
    step->easy = curl_easy_init();
    CURL* e = step->easy;
    curl_easy_setopt(e, CURLOPT_URL, step->url.c_str());
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_SHARE, share_);
    curl_easy_setopt(e, CURLOPT_COOKIEFILE, "");  // turns the cookie engine on
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);  // every hop is looked at for the game page
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Step::write);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, step.get());
    if (post) {
        curl_easy_setopt(e, CURLOPT_POST, 1L);
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, step->body.data());
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(step->body.size()));
    }
    // Moving the pointer leaves the Step where it is, so the addresses given to libcurl above stay
    // valid.
    step_ = std::move(step);
    curl_multi_add_handle(static_cast<CURLM*>(multi_), e);
}

bool WebViewSession::busy() const { return step_ != nullptr; }

void WebViewSession::poll(int waitMs) {
    if (!step_) return;
    int running = 0;
    CURLM* m = static_cast<CURLM*>(multi_);
    curl_multi_perform(m, &running);
    // The wait is at most waitMs and is skipped when the transfer has already ended, so its result
    // is collected at once.
    if (running > 0 && waitMs > 0) {
        curl_multi_poll(m, nullptr, 0, waitMs, nullptr);
        curl_multi_perform(m, &running);
    }
    collect();
}

void WebViewSession::collect() {
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(static_cast<CURLM*>(multi_), &left)) {
        if (msg->msg != CURLMSG_DONE || !step_ || msg->easy_handle != step_->easy) continue;
        curl_multi_remove_handle(static_cast<CURLM*>(multi_), step_->easy);
        // Taken out of step_ so that finish can still read this page while request puts the next
        // Step in its place.
        std::unique_ptr<Step> step = std::move(step_);
        finish(*step, msg->data.result);
        return;  // finish may have started the next step; its messages come on a later poll
    }
}

void WebViewSession::finish(Step& step, int curlCode) {
    const auto deadEnd = [this](std::string text) {
        deliver([this, text = std::move(text)] { if (events_.note) events_.note(text); });
    };
    if (curlCode != CURLE_OK) {
        return deadEnd("página não abriu: " + std::string(curl_easy_strerror(static_cast<CURLcode>(curlCode))));
    }
    // Redirects count as pages too: the twentieth response is still handled, the twenty-first ends
    // the walk.
    if (++steps_ > MAX_STEPS) return deadEnd("páginas demais até o jogo");
    long status = 0;
    curl_easy_getinfo(step.easy, CURLINFO_RESPONSE_CODE, &status);
    char* location = nullptr;
    curl_easy_getinfo(step.easy, CURLINFO_REDIRECT_URL, &location);
    if (status >= 300 && status < 400 && location) {
        // Copied because the text belongs to the easy handle. libcurl has already made the address
        // absolute, so resolve is not needed here.
        const std::string next = location;
        if (isGamePage(next)) return deliver([this, next] { if (events_.game) events_.game(next); });
        return request(next, false, {});
    }
    if (status != 200) return deadEnd("a página respondeu " + std::to_string(status));
    // A form is looked for before a link, so a page with both is treated as the sign-in page. If
    // signing in leads back to a form, it is submitted again until MAX_STEPS ends the walk.
    if (const auto form = PageLinks::firstForm(step.page)) {
        if (!account_) return deadEnd("sem conta de teste para entrar");
        const std::string body = "user=" + formEncode(account_->user) + "&password=" + formEncode(account_->password);
        return request(PageLinks::resolve(step.url, form->action), form->post, form->post ? body : std::string());
    }
    if (const auto link = PageLinks::firstLink(step.page)) {
        const std::string next = PageLinks::resolve(step.url, *link);
        if (isGamePage(next)) return deliver([this, next] { if (events_.game) events_.game(next); });
        return request(next, false, {});
    }
    deadEnd("página sem caminho para o jogo");
}

void WebViewSession::deliver(std::function<void()> fn) {
    if (!player_ || playerAlive_.expired()) return;
    // A walk that was stopped or started again meanwhile reports nothing.
    player_->post([this, alive = std::weak_ptr<char>(alive_), walk = walk_, fn = std::move(fn)] {
        // The life check comes first because walk_ is read through the session, which may be gone
        // when this runs.
        if (!alive.expired() && walk == walk_) fn();
    });
}

}  // namespace standin
