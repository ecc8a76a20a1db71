// The platforms' login sites: login page, sign-in with the test account or a new player's, server
// list, and the redirect to the game page whose query carries the login values of the account
// signed in; plus each server's own preloader.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "gameserver/AccountStore.h"
#include "gameserver/RouteTable.h"
#include "gameserver/ServerConfig.h"
#include "gameserver/SessionStore.h"

namespace gameserver {

class LoginSite {
public:
    static constexpr const char* kCookie = "vsid";
    static constexpr const char* kServerDir = "s1/";
    static constexpr const char* kGamePage = "game.html";

    // The game pages it hands out carry keys that the account store learns, for the login to check.
    LoginSite(std::vector<Platform> platforms, std::vector<Account> signIns, AccountStore& accounts);
    void addRoutes(RouteTable& routes);
    // Where entering a server leads: "https://127.0.0.1:<port>" sends the player to the game page
    // on another listener; empty (the default) keeps it on this one. Set before serving.
    void setGameOrigin(std::string origin) { gameOrigin_ = std::move(origin); }

private:
    void loginPage(const Platform& p, const httplib::Request& req, httplib::Response& res) const;
    void signIn(const Platform& p, const httplib::Request& req, httplib::Response& res);
    void serverList(const Platform& p, const httplib::Request& req, httplib::Response& res) const;
    void enterServer(const Platform& p, const httplib::Request& req, httplib::Response& res) const;
    std::optional<SessionStore::Session> sessionOf(const Platform& p, const httplib::Request& req) const;

    std::vector<Platform> platforms_;
    std::vector<std::string> preloaders_;  // "Loading.swf" bytes, by platform
    std::vector<Account> signIns_;  // what the sign-in form accepts
    std::string gameOrigin_;
    SessionStore sessions_;
    AccountStore& accounts_;
};

}  // namespace gameserver
