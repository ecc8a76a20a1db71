// The web service's create request "visualizeregister": for the user id, account and session key
// of an accepted login, with exactly the fields that the platform's edition sends and a sex and
// portrait number of one of the six roles, it makes the account's character, unless the account has
// one or another character has that name; after that "loginselectlist" reports the character.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "gameserver/AccountStore.h"
#include "gameserver/RouteTable.h"
#include "gameserver/ServerConfig.h"

namespace gameserver {

class RegisterService {
public:
    static constexpr const char* kRequest = "visualizeregister";

    RegisterService(std::vector<Platform> platforms, AccountStore& accounts);
    void addRoutes(RouteTable& routes);

    // The field names the platform's edition sends, in the order it sends them.
    static std::vector<std::string> fieldsOf(RegisterFields set);
    // The reply the game's service gives: value, type and message on one element.
    static std::string reply(bool created, int type, const std::string& message);

private:
    void answer(const Platform& p, const httplib::Request& req, httplib::Response& res);
    // Why the request is no launcher's, or none.
    static std::optional<std::string> malformed(const Platform& p, const httplib::Request& req);

    std::vector<Platform> platforms_;
    AccountStore& accounts_;
};

}  // namespace gameserver
