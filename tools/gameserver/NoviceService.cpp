/*
 * Serves one POST route per platform, all leading to the same answer method. A request is checked
 * for form, then for its account and session key, and only then does op choose between reading and
 * storing the progress in the shared account store. The handlers capture this object, so it must
 * outlive the route table.
 */
#include "gameserver/NoviceService.h"

#include <httplib.h>

#include <regex>

#include "gameserver/ConfigTemplate.h"
#include "gameserver/LoginSite.h"

namespace gameserver {
namespace {

void refuse(httplib::Response& res, int status, const char* why) {
    res.status = status;
    res.set_content(std::string(why) + "\n", "text/plain");
}

}  // namespace

NoviceService::NoviceService(std::vector<Platform> platforms, AccountStore& accounts)
    : platforms_(std::move(platforms)), accounts_(accounts) {}

void NoviceService::addRoutes(RouteTable& routes) {
    for (const Platform& p : platforms_) {
        const std::string path = "/" + p.id + "/" + LoginSite::kServerDir + ConfigTemplate::kServiceFolder + kRequest;
        routes.add("POST", path, [this](const auto& req, auto& res) { answer(req, res); });
    }
}

void NoviceService::answer(const httplib::Request& req, httplib::Response& res) {
    // At most ten digits with an optional minus, so stoll below cannot throw.
    static const std::regex whole("-?[0-9]{1,10}");
    const std::string op = req.get_param_value("op");
    const std::string userId = req.get_param_value("userid");
    const std::string value = req.get_param_value("noviceprocess");
    // The value is required and checked for op 0 too, although only op 1 uses it.
    if (!req.has_param("rnd") || !std::regex_match(userId, whole) || !std::regex_match(value, whole))
        return refuse(res, 400, "bad novice request");
    // An absent key reads as empty text, so without the empty test below it would match an account
    // that has no session.
    const auto account = accounts_.byUserId(static_cast<int32_t>(std::stoll(userId)));
    // Only the key of the account's accepted login opens its progress.
    if (!account || account->sessionKey.empty() || req.get_param_value("key") != account->sessionKey)
        return refuse(res, 403, "no such session");
    if (op == "0") return res.set_content(account->noviceProcess, "text/plain; charset=utf-8");
    if (op != "1") return refuse(res, 400, "bad novice op");
    accounts_.update(account->user, [&](GameAccount& a) { a.noviceProcess = value; });
    res.set_content("true", "text/plain; charset=utf-8");
}

}  // namespace gameserver
