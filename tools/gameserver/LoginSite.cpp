/*
 * Plays the publisher's web site for each platform: sign-in form, server list and the game page
 * with its preloader. Signing in opens a session and hands its token out as a cookie; the list and
 * the play link look that session up and send a visitor without one back to the form. Play
 * registers the session's key with the account store and redirects to the game page with the key
 * in the query. The login service later accepts only a key registered for the account, so this
 * step has to come before a login.
 */
#include "gameserver/LoginSite.h"

#include <httplib.h>

#include <algorithm>

#include "gameserver/Content.h"

namespace gameserver {

namespace {

constexpr const char* kHtml = "text/html; charset=utf-8";

std::string page(const std::string& title, const std::string& body) {
    return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + title + "</title></head>\n<body>\n" +
           body + "</body></html>\n";
}

// Serves as route prefix, redirect target and cookie path alike, so the three stay in step.
std::string siteOf(const Platform& p) { return "/" + p.id + "/"; }

void redirect(httplib::Response& res, int status, const std::string& location) {
    res.status = status;
    res.set_header("Location", location);
}

}  // namespace

LoginSite::LoginSite(std::vector<Platform> platforms, std::vector<Account> signIns, AccountStore& accounts)
    : platforms_(std::move(platforms)), signIns_(std::move(signIns)), accounts_(accounts) {
    // Made once, in the order of platforms_, so that one index finds a platform and its preloader;
    // the route handlers rely on that.
    preloaders_.reserve(platforms_.size());
    for (const Platform& p : platforms_) preloaders_.push_back(filledBytes(p.preloaderSize));
}

void LoginSite::addRoutes(RouteTable& routes) {
    for (size_t i = 0; i < platforms_.size(); ++i) {
        const Platform& p = platforms_[i];
        const std::string site = siteOf(p);
        const std::string server = site + kServerDir;
        // The handlers keep a reference into platforms_ and this object, so the list must stay
        // unchanged and the site alive as long as the routes are served.
        routes.add("GET", site, [this, &p](const auto& req, auto& res) { loginPage(p, req, res); });
        routes.add("POST", site + "login", [this, &p](const auto& req, auto& res) { signIn(p, req, res); });
        routes.add("GET", site + "servers", [this, &p](const auto& req, auto& res) { serverList(p, req, res); });
        routes.add("GET", site + "play", [this, &p](const auto& req, auto& res) { enterServer(p, req, res); });
        // Needs no session. The relative "Loading.swf" resolves against the page's own directory
        // and so reaches the route registered next.
        routes.add("GET", server + kGamePage, [](const auto&, auto& res) {
            res.set_content(page("Vandrel", "<embed src=\"Loading.swf\" width=\"1000\" height=\"600\">\n"), kHtml);
        });
        routes.add("GET", server + "Loading.swf", [this, i](const auto&, auto& res) {
            res.set_content(preloaders_[i], contentTypeFor("Loading.swf"));
        });
    }
}

std::optional<SessionStore::Session> LoginSite::sessionOf(const Platform& p, const httplib::Request& req) const {
    const std::string cookies = req.get_header_value("Cookie");
    const auto token = SessionStore::cookieValue(cookies, kCookie);
    if (!token) return std::nullopt;
    // Looked up with the platform's id, the same one signIn() opened the session with.
    return sessions_.find(*token, p.id);
}

void LoginSite::loginPage(const Platform& p, const httplib::Request& req, httplib::Response& res) const {
    // A kept session skips the form, as a publisher's site does for a player still signed in.
    if (sessionOf(p, req)) return redirect(res, 302, siteOf(p) + "servers");
    const std::string form = "<form method=\"post\" action=\"" + siteOf(p) +
                             "login\">\n"
                             "<input type=\"text\" name=\"user\">\n"
                             "<input type=\"password\" name=\"password\">\n"
                             "<button type=\"submit\">Sign in</button>\n"
                             "</form>\n";
    res.set_content(page("Vandrel - sign in", form), kHtml);
}

void LoginSite::signIn(const Platform& p, const httplib::Request& req, httplib::Response& res) {
    const std::string user = req.get_param_value("user");
    const std::string password = req.get_param_value("password");
    // User and password must match within one entry, exactly and with case. This list is separate
    // from the game accounts in accounts_, which are not consulted here.
    const bool accepted = std::any_of(signIns_.begin(), signIns_.end(),
                                      [&](const Account& a) { return a.user == user && a.password == password; });
    if (!accepted) {
        res.status = 401;
        res.set_content(page("Vandrel - sign in", "<p class=\"error\">Wrong user or password.</p>\n"), kHtml);
        return;
    }
    const std::string token = sessions_.open(p.id, user);
    // The path limits the cookie to this platform's pages, so a browser can hold sessions of
    // several platforms side by side under one cookie name.
    res.set_header("Set-Cookie", std::string(kCookie) + "=" + token + "; Path=" + siteOf(p) + "; HttpOnly");
    // 303 makes the client fetch the list with GET after its POST; the other redirects answer a
    // GET already, so 302 does for them.
    redirect(res, 303, siteOf(p) + "servers");
}

void LoginSite::serverList(const Platform& p, const httplib::Request& req, httplib::Response& res) const {
    if (!sessionOf(p, req)) return redirect(res, 302, siteOf(p));
    res.set_content(page("Vandrel - servers", "<a href=\"" + siteOf(p) + "play\">Server 1</a>\n"), kHtml);
}

void LoginSite::enterServer(const Platform& p, const httplib::Request& req, httplib::Response& res) const {
    const auto session = sessionOf(p, req);
    if (!session) return redirect(res, 302, siteOf(p));
    // Done before the redirect, because the game page's address carries this key and
    // LoginService::check() looks for it among the account's page keys.
    accounts_.issuePageKey(session->user, session->key);
    // Each value is escaped, so a "&" or "=" inside one cannot split the query. An empty p2 is
    // still sent, as "p2=", and the login service treats an empty value as no p2.
    const std::string query = "user=" + percentEncode(session->user) + "&key=" + percentEncode(session->key) +
                              "&site=" + percentEncode(p.site) + "&p2=" + percentEncode(p.p2) +
                              "&rid=" + percentEncode(p.rid) + "&logintype=" + percentEncode(p.logintype);
    // The origin in front makes the address absolute, so the game page may be on another scheme
    // and port than the sign-in pages.
    redirect(res, 302, gameOrigin_ + siteOf(p) + kServerDir + kGamePage + "?" + query);
}

}  // namespace gameserver
