// The game's accounts as its web service keeps them: the user id, whether the account has a
// character, its novice progress, the keys of the game pages handed out for it, the session key
// of its last login, and the replies that its logins walk through. The services of the server
// share one store; every call locks, so tests may read and change it while the server runs.
#pragma once
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "gameserver/LoginReply.h"

namespace gameserver {

struct GameAccount {
    std::string user;
    int32_t userId = 0;
    bool hasCharacter = false;
    // The character the create request made: its name, sex and portrait number.
    std::string nickname;
    int32_t sex = 0;
    int32_t icon = 0;
    std::string noviceProcess = "0";  // as the service stores it
    std::set<std::string> pageKeys;   // the login takes only these as the key of the game page
    std::string sessionKey;           // md5 of the tempPassword of the last accepted login
    // What the logins of one game page answer, in turn; the last stands for every later one, and
    // an empty script answers success at once.
    std::vector<LoginReply> loginScript;
};

class AccountStore {
public:
    // The id the server's own test account gets.
    static constexpr int32_t kFirstUserId = 10001;

    // Adds the account or replaces the one of that user.
    void put(GameAccount account);
    std::optional<GameAccount> find(std::string_view user) const;
    std::optional<GameAccount> byUserId(int32_t userId) const;
    // The account whose character has this name.
    std::optional<GameAccount> byNickname(std::string_view nickname) const;
    // Changes the account under the lock; false when there is none.
    bool update(std::string_view user, const std::function<void(GameAccount&)>& change);
    // A game page handed out for the account carries this key; none for an unknown user.
    void issuePageKey(std::string_view user, std::string key);
    void setLoginScript(std::string_view user, std::vector<LoginReply> script);

private:
    GameAccount* locate(std::string_view user);

    mutable std::mutex mutex_;
    std::vector<GameAccount> accounts_;
};

}  // namespace gameserver
