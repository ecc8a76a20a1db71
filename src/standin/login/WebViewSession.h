// The desktop stand-in of the login web view: walks a publisher's pages over HTTP with its own
// cookies, signs in with the configured account and reports the game page's address.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "flash/core/Player.h"

namespace standin {

struct TestAccount {
    std::string user;
    std::string password;
};

class WebViewSession : public flash::IoSource {
public:
    struct Events {
        std::function<void(const std::string& address)> game;  // the game page's address, query included
        std::function<void(const std::string& text)> note;     // a dead end, in words
    };
    // Pages followed for one open before the view gives up (a redirect loop).
    static constexpr int MAX_STEPS = 20;
    static constexpr size_t MAX_PAGE = size_t(1) << 20;

    explicit WebViewSession(std::optional<TestAccount> account);
    ~WebViewSession() override;
    WebViewSession(const WebViewSession&) = delete;
    WebViewSession& operator=(const WebViewSession&) = delete;

    // Starts at the address on the current player's loop, dropping a walk under way. Events come
    // on later turns of the loop.
    void open(const std::string& address, Events events);
    void stop();
    // Forgets every cookie: the next login page starts signed out.
    void clearCookies();
    void setAccount(std::optional<TestAccount> account) { account_ = std::move(account); }

    // The address of a game page: its path ends in "game.html".
    static bool isGamePage(std::string_view address);

    bool busy() const override;
    void poll(int waitMs) override;

private:
    struct Step;
    void request(const std::string& url, bool post, std::string body);
    void finish(Step& step, int curlCode);
    void collect();
    void deliver(std::function<void()> fn);

    std::optional<TestAccount> account_;
    void* multi_ = nullptr;
    void* share_ = nullptr;
    std::unique_ptr<Step> step_;
    Events events_;
    int steps_ = 0;
    uint64_t walk_ = 0;
    flash::Player* player_ = nullptr;
    std::weak_ptr<void> playerAlive_;
    std::shared_ptr<char> alive_ = std::make_shared<char>(0);
};

}  // namespace standin
