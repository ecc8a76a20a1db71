// The web service's "updateplayernovice": op 0 answers the account's stored novice progress, op 1
// stores a new one; both only for the user id and session key of an accepted login.
#pragma once
#include <vector>

#include "gameserver/AccountStore.h"
#include "gameserver/RouteTable.h"
#include "gameserver/ServerConfig.h"

namespace gameserver {

class NoviceService {
public:
    static constexpr const char* kRequest = "updateplayernovice";

    NoviceService(std::vector<Platform> platforms, AccountStore& accounts);
    void addRoutes(RouteTable& routes);

private:
    void answer(const httplib::Request& req, httplib::Response& res);

    std::vector<Platform> platforms_;
    AccountStore& accounts_;
};

}  // namespace gameserver
