/*
 * Answers a GET request per platform with a small XML list that tells whether an account has a
 * character and which user id it has. addRoutes() binds one route to each stored platform, and
 * answer() checks the query against that platform before it looks the user up in the shared
 * account store.
 */
#include "gameserver/SelectListService.h"

#include <httplib.h>

#include "gameserver/ConfigTemplate.h"
#include "gameserver/Content.h"
#include "gameserver/LoginSite.h"

namespace gameserver {

// The store is held by reference, so it must outlive this service.
SelectListService::SelectListService(std::vector<Platform> platforms, AccountStore& accounts)
    : platforms_(std::move(platforms)), accounts_(accounts) {}

void SelectListService::addRoutes(RouteTable& routes) {
    for (const Platform& p : platforms_) {
        const std::string path =
            "/" + p.id + "/" + LoginSite::kServerDir + ConfigTemplate::kServiceFolder + kRequest;
        // The handler keeps this and a reference into platforms_. The service must therefore stay
        // in place as long as the routes can run, and platforms_ must not change after this call.
        routes.add("GET", path, [this, &p](const auto& req, auto& res) { answer(p, req, res); });
    }
}

void SelectListService::answer(const Platform& p, const httplib::Request& req, httplib::Response& res) const {
    // A client that leaves out a field, or asks for another site, is not the game's launcher.
    if (!req.has_param("username") || !req.has_param("rnd") || req.get_param_value("site") != p.site) {
        // A missing site reads as an empty string, so it fails the comparison above for any
        // platform whose site is set.
        res.status = 400;
        res.set_content("bad account check\n", "text/plain");
        return;
    }
    // Stays empty for an unknown user, who gets a well-formed empty list with the usual success
    // status rather than an error.
    std::string items;
    if (const auto account = accounts_.find(req.get_param_value("username")))
        items = "    <Item Active=\"" + std::string(account->hasCharacter ? "true" : "false") + "\" ID=\"" +
                std::to_string(account->userId) + "\" Name=\"" + xmlAttribute(account->user) + "\"/>\n";
    res.set_content("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<root>\n  <list>\n" + items + "  </list>\n</root>\n",
                    "text/xml; charset=utf-8");
}

}  // namespace gameserver
