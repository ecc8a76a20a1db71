// The web service's login "login" (and "login2" for a game page with p2): opens the credential
// block with the site's private key, checks the escaped user, the key of the game page, the
// tempPassword and the user id against the account, and answers with the next reply of the game
// page's login script: queue reports, the success, refusals or broken bodies. An accepted login
// keeps md5(tempPassword) as the account's session key for the later requests of the run.
#pragma once
#include <cstddef>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gameserver/AccountStore.h"
#include "gameserver/RouteTable.h"
#include "gameserver/RsaKeyPair.h"
#include "gameserver/ServerConfig.h"

namespace gameserver {

class LoginService {
public:
    static constexpr const char* kLogin = "login";
    static constexpr const char* kLogin2 = "login2";

    // The four parts of an opened credential block.
    struct Credentials {
        std::string escapedUser;
        std::string key;
        std::string tempPassword;
        std::string userId;
    };
    // "user|key|temp|id", the key itself allowed to hold "|"; none for fewer than four parts.
    static std::optional<Credentials> splitBlock(std::string_view block);
    // The byte-wise escape the launcher writes: letters, digits and @*_+-./ stay, others "%XX".
    static std::string escapeUser(std::string_view user);

    LoginService(std::vector<Platform> platforms, AccountStore& accounts, const RsaKeyPair& siteKey);
    void addRoutes(RouteTable& routes);

private:
    void answer(const Platform& p, bool second, const httplib::Request& req, httplib::Response& res);
    // The result code of a login that fails a check, or none with the account that passed.
    std::optional<std::string> check(const Platform& p, bool second, const httplib::Request& req,
                                     GameAccount& account, Credentials& credentials) const;
    LoginReply nextReply(const GameAccount& account, const std::string& pageKey);

    std::vector<Platform> platforms_;
    AccountStore& accounts_;
    const RsaKeyPair& siteKey_;
    std::mutex mutex_;
    std::map<std::string, size_t> walks_;  // page key -> next step of its script
};

}  // namespace gameserver
