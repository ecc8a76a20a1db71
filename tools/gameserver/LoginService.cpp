/*
 * Answers the launcher's login posts, on two routes per platform. A request passes from answer()
 * to check(), which opens the encrypted block and compares its parts with the stored account, and
 * then to nextReply(), which walks that account's script. A refused login takes no step in the
 * script. Only a reply of the success kind writes to the account store, where it leaves the
 * session key. The script positions are shared between requests and guarded by the mutex.
 */
#include "gameserver/LoginService.h"

#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <regex>

#include "gameserver/ConfigTemplate.h"
#include "gameserver/Content.h"
#include "gameserver/LoginSite.h"
#include "gameserver/ResourceSite.h"

namespace gameserver {
namespace {

constexpr const char* kXml = "text/xml; charset=utf-8";

// "%XX" escapes back to bytes; none for a broken escape.
std::optional<std::string> unescape(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // Both digits must be there: "%41" passes, while "%4" at the end of the text gives none.
        if (i + 2 >= text.size()) return std::nullopt;
        const std::string hex(text.substr(i + 1, 2));
        // Checked by hand because std::stoi would take a sign or a leading space and throw on
        // other text.
        if (!std::isxdigit(static_cast<unsigned char>(hex[0])) || !std::isxdigit(static_cast<unsigned char>(hex[1])))
            return std::nullopt;
        out += static_cast<char>(std::stoi(hex, nullptr, 16));
        i += 2;
    }
    return out;
}

}  // namespace

std::optional<LoginService::Credentials> LoginService::splitBlock(std::string_view block) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (size_t bar = block.find('|'); bar != std::string_view::npos; bar = block.find('|', start)) {
        parts.push_back(block.substr(start, bar - start));
        start = bar + 1;
    }
    parts.push_back(block.substr(start));
    // The user is the first part and the last two are fixed from the end, so extra bars fall to
    // the key: "bob|a|b|123|7" gives user "bob", key "a|b", temp "123" and id "7".
    if (parts.size() < 4) return std::nullopt;
    Credentials c;
    c.escapedUser = parts.front();
    c.userId = parts.back();
    c.tempPassword = parts[parts.size() - 2];
    for (size_t i = 1; i + 2 < parts.size(); ++i) c.key += (i > 1 ? "|" : "") + std::string(parts[i]);
    return c;
}

std::string LoginService::escapeUser(std::string_view user) {
    return percentEncode(user, "@*_+-./");
}

LoginService::LoginService(std::vector<Platform> platforms, AccountStore& accounts, const RsaKeyPair& siteKey)
    : platforms_(std::move(platforms)), accounts_(accounts), siteKey_(siteKey) {}

void LoginService::addRoutes(RouteTable& routes) {
    for (const Platform& p : platforms_) {
        const std::string service = "/" + p.id + "/" + LoginSite::kServerDir + ConfigTemplate::kServiceFolder;
        // The handlers keep this object and a reference into platforms_, so the service must
        // outlive the routes and the list must not change after this call.
        routes.add("POST", service + kLogin, [this, &p](const auto& req, auto& res) { answer(p, false, req, res); });
        routes.add("POST", service + kLogin2, [this, &p](const auto& req, auto& res) { answer(p, true, req, res); });
    }
}

std::optional<std::string> LoginService::check(const Platform& p, bool second, const httplib::Request& req,
                                               GameAccount& account, Credentials& credentials) const {
    if (req.get_param_value("site") != p.site) return "Parameter Site Data Error";
    // The path follows p2: "login2" exactly when the game page carried one.
    const std::string p2 = req.get_param_value("p2");
    // A p2 of "undefined" counts as none: it belongs on "login" and is refused on "login2", while
    // any other non-empty value is the reverse.
    if (second != (!p2.empty() && p2 != "undefined")) return "Parameter P Data Error";
    const std::string client = req.get_param_value("client");
    if (client != "true" && client != "false") return "Parameter P Data Error";
    const auto block = siteKey_.decryptBase64(req.get_param_value("p"));
    const auto parts = block ? splitBlock(*block) : std::nullopt;
    if (!parts) return "Parameter P Data Error";
    // Filled before the account checks, so it can hold data of a login that is refused below;
    // account is set only when everything passed.
    credentials = *parts;

    const auto user = unescape(parts->escapedUser);
    const auto found = user ? accounts_.find(*user) : std::nullopt;
    // Escaping the stored name again demands the exact spelling: "%62ob" unescapes to "bob" but is
    // refused, because "bob" needs no escape.
    if (!found || escapeUser(found->user) != parts->escapedUser) return "Login Invalidation";
    // A number from 0 to 9999999 without leading zeros: "0" passes, "007" does not.
    static const std::regex temp("0|[1-9][0-9]{0,6}");
    if (!found->pageKeys.count(parts->key) || !std::regex_match(parts->tempPassword, temp) ||
        parts->userId != std::to_string(found->userId))
        return "Login Invalidation";
    account = *found;
    return std::nullopt;
}

LoginReply LoginService::nextReply(const GameAccount& account, const std::string& pageKey) {
    // Besides giving accounts without a script a plain success, this keeps size() - 1 below from
    // wrapping around.
    if (account.loginScript.empty()) return LoginReply::success();
    std::lock_guard lock(mutex_);
    // Counted per user and page key, so a new page key starts the script from its first reply.
    size_t& step = walks_[account.user + "|" + pageKey];
    // The last reply repeats: a script of three gives steps 0, 1, 2, 2 and so on.
    const LoginReply reply = account.loginScript[std::min(step, account.loginScript.size() - 1)];
    ++step;
    return reply;
}

void LoginService::answer(const Platform& p, bool second, const httplib::Request& req, httplib::Response& res) {
    if (!req.has_param("rnd") || !req.has_param("p")) {
        res.status = 400;
        res.set_content("bad login\n", "text/plain");
        return;
    }
    GameAccount account;
    Credentials credentials;
    if (const auto refused = check(p, second, req, account, credentials)) {
        // A refusal is sent as a normal XML answer without an error status; the account is still
        // empty here, which is fine since a refusal reads nothing from it.
        res.set_content(LoginReply::refusal(*refused).render(account), kXml);
        return;
    }
    const LoginReply reply = nextReply(account, credentials.key);
    if (reply.kind == LoginReply::Kind::Success) {
        const std::string session = ResourceSite::md5Of(credentials.tempPassword);
        // Changes the stored account, as the local one is a copy, and does so before the reply is
        // filled in, so the key is there once the client acts on its success.
        accounts_.update(account.user, [&](GameAccount& a) { a.sessionKey = session; });
    }
    res.set_content(reply.render(account), kXml);
}

}  // namespace gameserver
