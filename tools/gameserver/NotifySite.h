// The publishers' notification servers, stood in: "GET /playerNotify" with username, site, type 4
// and rnd, whatever the host it was addressed to (a test names "notify<N>.localhost" and checks the
// host in the request log). Anything else that reaches the path is refused.
#pragma once

#include "gameserver/RouteTable.h"

namespace gameserver {

class NotifySite {
public:
    static constexpr const char* kPath = "/playerNotify";

    void addRoutes(RouteTable& routes);
};

}  // namespace gameserver
