/*
 * Serves one GET route per platform that creates an account's character. A request passes through
 * the check of its fields, then the check of account and session key, then the tests for an
 * existing character and a taken name, before the account store is updated. Malformed requests get
 * 400 and unknown sessions 403, while the last two tests are answered with the service's own XML
 * reply.
 */
#include "gameserver/RegisterService.h"

#include <httplib.h>

#include <algorithm>
#include <mutex>
#include <regex>
#include <set>

#include "gameserver/ConfigTemplate.h"
#include "gameserver/Content.h"
#include "gameserver/LoginSite.h"

namespace gameserver {
namespace {

constexpr const char* kXml = "text/xml; charset=utf-8";

void refuse(httplib::Response& res, int status, const std::string& why) {
    res.status = status;
    res.set_content(why + "\n", "text/plain");
}

// The refusals the service words in the platform's language.
std::string takenText(const Platform& p) {
    // Languages other than "tr" and "en" get the Portuguese text, here and in hasOneText.
    if (p.language == "tr") return "Bu isim zaten kullanılıyor.";
    if (p.language == "en") return "This name is already taken.";
    return "Este nome já está em uso.";
}

std::string hasOneText(const Platform& p) {
    if (p.language == "tr") return "Bu hesabın zaten bir karakteri var.";
    if (p.language == "en") return "This account already has a character.";
    return "Esta conta já tem um personagem.";
}

// The six roles' sex and portrait number, as the launcher sends them.
bool isRole(const std::string& sex, const std::string& icon) {
    // Sex and portrait must match as a pair: sex 1 goes with icons 1 to 3 and sex 0 with 4 to 6,
    // so "1" with "4" is refused. The comparison is on text, so "01" is refused as well.
    static const std::set<std::pair<std::string, std::string>> roles = {{"1", "1"}, {"0", "4"}, {"1", "3"},
                                                                        {"0", "6"}, {"1", "2"}, {"0", "5"}};
    return roles.count({sex, icon}) > 0;
}

}  // namespace

// The set inserts at most one extra field: playfb before nickname, or jumpnovice after it. The
// check in malformed uses only the names, so a request may send them in another order.
std::vector<std::string> RegisterService::fieldsOf(RegisterFields set) {
    std::vector<std::string> fields = {"client", "userid", "username"};
    if (set == RegisterFields::LineageBWithPlayfb) fields.push_back("playfb");
    fields.push_back("nickname");
    if (set == RegisterFields::LineageA) fields.push_back("jumpnovice");
    for (const char* f : {"camp", "sex", "icon", "site", "key", "ran"}) fields.push_back(f);
    return fields;
}

std::string RegisterService::reply(bool created, int type, const std::string& message) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Result value=\"" + std::string(created ? "true" : "false") +
           "\" type=\"" + std::to_string(type) + "\" message=\"" + xmlAttribute(message) + "\"/>\n";
}

RegisterService::RegisterService(std::vector<Platform> platforms, AccountStore& accounts)
    : platforms_(std::move(platforms)), accounts_(accounts) {}

// The handlers keep this object and a reference into platforms_, so the object must stay in place
// and the vector must not change while the routes are in use.
void RegisterService::addRoutes(RouteTable& routes) {
    for (const Platform& p : platforms_) {
        const std::string path = "/" + p.id + "/" + LoginSite::kServerDir + ConfigTemplate::kServiceFolder + kRequest;
        routes.add("GET", path, [this, &p](const auto& req, auto& res) { answer(p, req, res); });
    }
}

// The field names are settled first: none twice, none unknown, none missing. After that each
// expected name has exactly one value, so the value checks below read it without ambiguity. The
// first failure found is the one reported.
std::optional<std::string> RegisterService::malformed(const Platform& p, const httplib::Request& req) {
    const auto expected = fieldsOf(p.registerFields);
    std::set<std::string> sent;
    for (const auto& [name, value] : req.params) {
        if (!sent.insert(name).second) return "field " + name + " twice";
        if (std::find(expected.begin(), expected.end(), name) == expected.end()) return "field " + name + " is not the edition's";
    }
    for (const auto& name : expected)
        if (!sent.count(name)) return "no field " + name;
    const std::string client = req.get_param_value("client");
    if (client != "true" && client != "false") return "client is true or false";
    if (req.get_param_value("camp") != "1") return "camp is 1";
    // Only the LineageA set has this field, hence the presence test; in other sets it has already
    // been refused as unknown.
    if (req.has_param("jumpnovice") && req.get_param_value("jumpnovice") != "0") return "jumpnovice is 0";
    if (!isRole(req.get_param_value("sex"), req.get_param_value("icon"))) return "sex and icon of no role";
    if (req.get_param_value("site") != p.site) return "another site";
    // Accepts "0", "0.25" or "0.5e-3"; "1" and ".5" are refused.
    static const std::regex fraction("0(\\.[0-9]+)?(e-[0-9]+)?");
    if (!std::regex_match(req.get_param_value("ran"), fraction)) return "ran is a fraction";
    if (req.get_param_value("nickname").empty()) return "no nickname";
    return std::nullopt;
}

void RegisterService::answer(const Platform& p, const httplib::Request& req, httplib::Response& res) {
    if (const auto why = malformed(p, req)) return refuse(res, 400, "bad create request: " + *why);
    static const std::regex whole("[0-9]{1,10}");
    const std::string userId = req.get_param_value("userid");
    // A user id that is not one to ten digits yields no account and so ends in the 403 below, not
    // in a 400. The pattern also keeps stoll from throwing.
    const auto account = std::regex_match(userId, whole) ? accounts_.byUserId(static_cast<int32_t>(std::stoll(userId)))
                                                           : std::nullopt;
    // Only the session of the account's accepted login creates its character.
    if (!account || account->user != req.get_param_value("username") || account->sessionKey.empty() ||
        req.get_param_value("key") != account->sessionKey)
        return refuse(res, 403, "no such session");
    const std::string nickname = req.get_param_value("nickname");
    // One lock for the test and the creation: two requests for one name make one character.
    static std::mutex creating;
    std::lock_guard lock(creating);
    if (account->hasCharacter) return res.set_content(reply(false, 1, hasOneText(p)), kXml);
    // A taken name is a reply of the service with value "false" and type 1, not an HTTP error; the
    // message is in the platform's language.
    if (accounts_.byNickname(nickname)) return res.set_content(reply(false, 1, takenText(p)), kXml);
    accounts_.update(account->user, [&](GameAccount& a) {
        a.hasCharacter = true;
        a.nickname = nickname;
        // stoi cannot throw here, because isRole has already limited both texts to single digits.
        a.sex = std::stoi(req.get_param_value("sex"));
        a.icon = std::stoi(req.get_param_value("icon"));
    });
    res.set_content(reply(true, 0, ""), kXml);
}

}  // namespace gameserver
