// The web service's account check "loginselectlist": whether the account already has a character,
// and its user id, for the platform's site.
#pragma once
#include <vector>

#include "gameserver/AccountStore.h"
#include "gameserver/RouteTable.h"
#include "gameserver/ServerConfig.h"

namespace gameserver {

class SelectListService {
public:
    static constexpr const char* kRequest = "loginselectlist";

    SelectListService(std::vector<Platform> platforms, AccountStore& accounts);
    void addRoutes(RouteTable& routes);

private:
    void answer(const Platform& p, const httplib::Request& req, httplib::Response& res) const;

    std::vector<Platform> platforms_;
    AccountStore& accounts_;
};

}  // namespace gameserver
