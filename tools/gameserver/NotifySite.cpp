/*
 * Registers one stateless GET handler that checks a notification's parameters and answers 200 or
 * 400.
 */
#include "gameserver/NotifySite.h"

#include <httplib.h>

namespace gameserver {

void NotifySite::addRoutes(RouteTable& routes) {
    routes.add("GET", kPath, [](const httplib::Request& req, httplib::Response& res) {
        // The count of four also refuses repeated parameters, since httplib keeps duplicates as
        // separate entries.
        const bool whole = req.has_param("username") && req.has_param("site") && req.get_param_value("type") == "4" &&
                           req.has_param("rnd") && req.params.size() == 4;
        res.status = whole ? 200 : 400;
        res.set_content(whole ? "ok\n" : "bad notification\n", "text/plain");
    });
}

}  // namespace gameserver
