// Signed-in sessions of the login sites, found by the random token of their cookie.
#pragma once
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace gameserver {

class SessionStore {
public:
    struct Session {
        std::string platformId;
        std::string key;   // the login key the game page address carries
        std::string user;  // the account signed in
    };

    // The oldest sessions go once this many are open, so a long run cannot grow the store.
    static constexpr size_t kMaxSessions = 256;

    // Opens a session of the user with a fresh login key and returns its token.
    std::string open(const std::string& platformId, const std::string& user);
    // The session of a token, when it was opened on that platform.
    std::optional<Session> find(std::string_view token, std::string_view platformId) const;

    // The value of one cookie in a Cookie header ("a=1; vsid=xyz"), or none.
    static std::optional<std::string_view> cookieValue(std::string_view header, std::string_view name);
    // count random bytes as lower-case hexadecimal.
    static std::string randomHex(size_t count);

private:
    mutable std::mutex mutex_;
    std::unordered_map<std::string, Session> sessions_;
    std::deque<std::string> order_;  // tokens, oldest first
};

}  // namespace gameserver
