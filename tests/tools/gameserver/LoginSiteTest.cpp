/*
 * Walks the sign-in the way a browser would: form, login post, server list, and the redirect to
 * the game page whose address carries the login values. The client neither follows redirects nor
 * keeps cookies here, so each test sees every step's status and passes the session cookie on by
 * hand. The helpers take the cookie from the login answer, fetch the game page address with it and
 * split that address into its values. The other tests cover refused logins, sessions bound to one
 * platform, and the extra accounts for each platform.
 */
#include "gameserver/LoginSite.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <stdexcept>

#include "RawConnection.h"
#include "gameserver/GameServer.h"

using gameserver::Account;
using gameserver::GameServer;
using gameserver::ServerConfig;

namespace {

// The login values of a game page address, decoded.
std::map<std::string, std::string> queryOf(const std::string& address) {
    std::map<std::string, std::string> out;
    // Without a "?" find gives npos, and adding 1 wraps it to 0, so the whole address is then read
    // as a query.
    std::string rest = address.substr(address.find('?') + 1);
    while (!rest.empty()) {
        const std::string piece = rest.substr(0, rest.find('&'));
        // For "a=1&b=2" the first piece has 3 of 7 characters, so the rest starts at 4, after the
        // "&". The last piece is as long as the rest, which empties it and ends the loop.
        rest = piece.size() < rest.size() ? rest.substr(piece.size() + 1) : "";
        const size_t eq = piece.find('=');
        // The false keeps a plus sign as it is, so only percent escapes are decoded. A name that
        // occurs twice keeps its last value.
        out[piece.substr(0, eq)] = eq == std::string::npos ? "" : httplib::detail::decode_url(piece.substr(eq + 1), false);
    }
    return out;
}

std::string cookieOf(const httplib::Response& res) {
    const std::string set = res.get_header_value("Set-Cookie");
    // Cuts off attributes such as Path, which a client does not send back. Without the header the
    // result is an empty string.
    return set.substr(0, set.find(';'));
}

// The game page address as the server sends it: the client library would decode its query.
std::string gamePageAddress(const GameServer& server, const std::string& site, const std::string& cookie) {
    const std::string answer = gameservertest::exchange(
        server.port(), "GET " + site + "play HTTP/1.1\r\nHost: 127.0.0.1\r\nCookie: " + cookie +
                           "\r\nConnection: close\r\n\r\n");
    // rfind with position 0 matches only at the start, so this tests a prefix. It reports a wrong
    // status but goes on, and the caller gets "" if there is no Location.
    EXPECT_EQ(answer.rfind("HTTP/1.1 302 Found\r\n", 0), 0u) << answer;
    const size_t start = answer.find("\r\nLocation: ");
    if (start == std::string::npos) return "";
    // The 12 characters are the line break (2) and "Location: " (10).
    const size_t from = start + 12;
    return answer.substr(from, answer.find("\r\n", from) - from);
}

httplib::Headers withCookie(const std::string& cookie) { return {{"Cookie", cookie}}; }

// The space and the "&" in the password make a login succeed only if the form is escaped and
// decoded correctly.
ServerConfig configWithAccount() {
    ServerConfig config;
    config.account = Account{"ana", "pass word&1"};
    return config;
}

}  // namespace

TEST(LoginSite, SignInLeadsOverPagesAndRedirectsToTheGamePage) {
    ServerConfig config = configWithAccount();
    // The changes hit two platforms by index, so the default list must keep at least six. They are
    // made before the server gets the config, and the loop below compares against the same values.
    config.platforms[2].preloaderSize = 250001;
    config.platforms[5].site = "hm 5&x";  // values are escaped in the address
    GameServer server(config);
    server.start();
    httplib::Client client("127.0.0.1", server.port());

    for (const gameserver::Platform& p : config.platforms) {
        SCOPED_TRACE(p.id);
        const std::string site = "/" + p.id + "/";
        auto login = client.Get(site);
        ASSERT_TRUE(login);
        EXPECT_EQ(login->status, 200);
        EXPECT_NE(login->body.find("<form method=\"post\" action=\"" + site + "login\">"), std::string::npos);
        EXPECT_NE(login->body.find("name=\"user\""), std::string::npos);
        EXPECT_NE(login->body.find("name=\"password\""), std::string::npos);

        auto signedIn = client.Post(site + "login", httplib::Params{{"user", "ana"}, {"password", "pass word&1"}});
        ASSERT_TRUE(signedIn);
        // 303 tells a browser to fetch the next page with GET, so the posted password is not sent
        // again.
        EXPECT_EQ(signedIn->status, 303);
        EXPECT_EQ(signedIn->get_header_value("Location"), site + "servers");
        // The path limits the cookie to this platform's pages.
        EXPECT_NE(signedIn->get_header_value("Set-Cookie").find("; Path=" + site), std::string::npos);
        const std::string cookie = cookieOf(*signedIn);

        auto servers = client.Get(site + "servers", withCookie(cookie));
        ASSERT_TRUE(servers);
        EXPECT_EQ(servers->status, 200);
        EXPECT_NE(servers->body.find("href=\"" + site + "play\""), std::string::npos);

        const std::string gamePage = gamePageAddress(server, site, cookie);
        EXPECT_EQ(gamePage.rfind(site + "s1/game.html?user=", 0), 0u) << gamePage;
        auto values = queryOf(gamePage);
        // Counted before the lookups, because operator[] would add an empty entry for a missing
        // name. It also catches a site that was not escaped: "hm 5&x" would split at the "&" and
        // give a seventh value.
        EXPECT_EQ(values.size(), 6u);
        EXPECT_EQ(values["user"], "ana");
        EXPECT_EQ(values["key"].size(), 32u);
        EXPECT_EQ(values["site"], p.site);
        EXPECT_EQ(values["p2"], p.p2);
        EXPECT_EQ(values["rid"], p.rid);
        EXPECT_EQ(values["logintype"], p.logintype);

        auto page = client.Get(gamePage);
        ASSERT_TRUE(page);
        EXPECT_EQ(page->status, 200);
        EXPECT_NE(page->body.find("Loading.swf"), std::string::npos);
        auto preloader = client.Get(site + "s1/Loading.swf?rnd=1");
        ASSERT_TRUE(preloader);
        // Shows that the size is kept per platform, as one of them was set to 250001 above.
        EXPECT_EQ(preloader->body.size(), p.preloaderSize);
    }
}

TEST(LoginSite, EachSignInGetsItsOwnLoginKey) {
    GameServer server(configWithAccount());
    server.start();
    httplib::Client client("127.0.0.1", server.port());
    std::vector<std::string> keys;
    for (int i = 0; i < 2; ++i) {
        auto signedIn = client.Post("/br/login", httplib::Params{{"user", "ana"}, {"password", "pass word&1"}});
        ASSERT_TRUE(signedIn);
        // The key is read from the game page address, so both logins go through the redirect and
        // not just the post.
        keys.push_back(queryOf(gamePageAddress(server, "/br/", cookieOf(*signedIn)))["key"]);
    }
    EXPECT_NE(keys[0], keys[1]);
}

TEST(LoginSite, RefusesEverythingButTheTestAccount) {
    struct Case { bool account; std::string user, password; };
    // In turn: a wrong password, a user name in the wrong case, empty fields, and the right values
    // on a server without a test account. The last one shows that nothing is accepted by default.
    for (const Case& c : std::vector<Case>{{true, "ana", "pass word"},
                                           {true, "Ana", "pass word&1"},
                                           {true, "", ""},
                                           {false, "ana", "pass word&1"}}) {
        ServerConfig config = configWithAccount();
        if (!c.account) config.account.reset();
        GameServer server(config);
        server.start();
        httplib::Client client("127.0.0.1", server.port());
        auto res = client.Post("/es/login", httplib::Params{{"user", c.user}, {"password", c.password}});
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 401) << c.user << "/" << c.password;
        // A refused login must not open a session.
        EXPECT_FALSE(res->has_header("Set-Cookie"));
    }
}

TEST(LoginSite, SessionCookieSkipsTheFormOnlyOnItsOwnPlatform) {
    GameServer server(configWithAccount());
    server.start();
    httplib::Client client("127.0.0.1", server.port());
    auto signedIn = client.Post("/br/login", httplib::Params{{"user", "ana"}, {"password", "pass word&1"}});
    ASSERT_TRUE(signedIn);
    const std::string cookie = cookieOf(*signedIn);

    // The session cookie comes second, so the server has to find it among others.
    auto again = client.Get("/br/", withCookie("lang=pt; " + cookie));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->status, 302);
    EXPECT_EQ(again->get_header_value("Location"), "/br/servers");

    struct Case { std::string path, cookie; int status; std::string location; };
    // The form page answers 200 when there is no session it knows, while the inner pages send the
    // visitor back to the form of the platform in the path. An empty location means that the
    // header is absent.
    for (const Case& c : std::vector<Case>{
             {"/br/", "", 200, ""},                       // cookies cleared: the form again
             {"/br/", "vsid=0123", 200, ""},               // unknown token
             {"/tr/", cookie, 200, ""},                     // another platform's session
             {"/br/servers", "", 302, "/br/"},
             {"/br/play", "", 302, "/br/"},
             {"/tr/play", cookie, 302, "/tr/"},
         }) {
        // An empty cookie leaves the header out altogether, where withCookie("") would send an
        // empty one.
        auto res = c.cookie.empty() ? client.Get(c.path) : client.Get(c.path, withCookie(c.cookie));
        ASSERT_TRUE(res) << c.path;
        EXPECT_EQ(res->status, c.status) << c.path << " with " << c.cookie;
        EXPECT_EQ(res->get_header_value("Location"), c.location) << c.path << " with " << c.cookie;
    }
}

TEST(LoginSite, EachPlatformsNewAccountSignsInAsItselfAndHasNoCharacterUntilItMakesOne) {
    ServerConfig config = configWithAccount();
    // Gives each platform an account named "new-" plus its id, all with the password "novo", as
    // the lookups and logins below expect.
    config.newAccounts = gameserver::newAccountsFor(config.platforms, "novo");
    GameServer server(config);
    server.start();
    httplib::Client client("127.0.0.1", server.port());
    std::set<int32_t> ids;
    for (const gameserver::Platform& p : config.platforms) {
        const std::string user = "new-" + p.id;
        SCOPED_TRACE(user);
        const auto account = server.accounts().find(user);
        ASSERT_TRUE(account);
        EXPECT_FALSE(account->hasCharacter);
        // insert reports false for an id already in the set, so two accounts sharing a user id
        // would fail here.
        EXPECT_TRUE(ids.insert(account->userId).second);
        EXPECT_NE(account->userId, gameserver::AccountStore::kFirstUserId);

        const std::string site = "/" + p.id + "/";
        auto signedIn = client.Post(site + "login", httplib::Params{{"user", user}, {"password", "novo"}});
        ASSERT_TRUE(signedIn);
        ASSERT_EQ(signedIn->status, 303);
        // The game page names the new account, and its key is that account's for the login.
        const auto values = queryOf(gamePageAddress(server, site, cookieOf(*signedIn)));
        EXPECT_EQ(values.at("user"), user);
        // The account is looked up again after the login, since that login is what adds the key.
        // The next line makes sure the key did not go to the test account instead.
        EXPECT_TRUE(server.accounts().find(user)->pageKeys.count(values.at("key")));
        EXPECT_FALSE(server.accounts().find("ana")->pageKeys.count(values.at("key")));

        // The test account's password must not open another account, so passwords belong to their
        // user.
        auto wrong = client.Post(site + "login", httplib::Params{{"user", user}, {"password", "pass word&1"}});
        ASSERT_TRUE(wrong);
        EXPECT_EQ(wrong->status, 401);
    }
    // The test account still signs in as itself.
    auto ana = client.Post("/br/login", httplib::Params{{"user", "ana"}, {"password", "pass word&1"}});
    ASSERT_TRUE(ana);
    EXPECT_EQ(queryOf(gamePageAddress(server, "/br/", cookieOf(*ana))).at("user"), "ana");
}

TEST(LoginSite, AConfigNamingAnAccountTwiceIsRefused) {
    ServerConfig config = configWithAccount();
    // The cases are a new account named like the test account, two new accounts with one name, and
    // an empty name. The passwords differ within the pair, so the name alone decides.
    for (const auto& accounts : std::vector<std::vector<Account>>{{{"ana", "x"}}, {{"new", "x"}, {"new", "y"}}, {{"", "x"}}}) {
        config.newAccounts = accounts;
        // The constructor itself throws, so such a config never gets as far as a listening server.
        EXPECT_THROW(GameServer{config}, std::invalid_argument) << accounts.front().user;
    }
}
