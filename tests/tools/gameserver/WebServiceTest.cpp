// The stand-in's web service: the account check, the login with its checks of the credential
// block and its per-page script of replies, and the novice progress, each spoken to over HTTP as
// the launcher speaks to them.
#include <httplib.h>

#include <gtest/gtest.h>

#include "flash/core/Player.h"
#include "flash/core/Utf8.h"
#include "flash/utils/ByteArray.h"
#include "gameserver/GameServer.h"
#include "gameserver/LoginService.h"
#include "gameserver/ResourceSite.h"
#include "utils/CrytoUtils.h"

using gameserver::GameServer;
using gameserver::LoginReply;
using gameserver::LoginService;

namespace {

// Runs a server with one account and speaks to its services over HTTP. Each login goes through the
// same path: loginFields seals a block of user, page key, tempPassword and user id, login posts
// it, and messageOf cuts the answer's message out. A login is accepted only for a page key issued
// earlier, which the constructor does for the first page.
class WebServiceTest : public ::testing::Test {
protected:
    WebServiceTest() {
        gameserver::ServerConfig config;
        config.account = gameserver::Account{"ana", "secret"};
        server = std::make_unique<GameServer>(config);
        server->start();
        client = std::make_unique<httplib::Client>("127.0.0.1", server->port());
        server->accounts().issuePageKey("ana", "k3y");
    }

    // The block encrypted with the site's public key, as the launcher sends it.
    std::string sealed(const std::string& block) const {
        // The key is built from the modulus and exponent of the running server, so the block can
        // be opened only with that server's private half.
        const auto key = utils::CrytoUtils::generateRsaKey(flash::fromUtf8(server->siteKey().modulusBase64()),
                                                           flash::fromUtf8(server->siteKey().exponentBase64()));
        return flash::toUtf8(utils::CrytoUtils::rsaEncry4(key, flash::utils::ByteArray::fromText(block)));
    }
    // The fields of a login that login2 accepts; cases change one at a time to see what each is
    // checked for. An empty p2 belongs to the path login instead.
    httplib::Params loginFields(const std::string& block, const std::string& p2 = "1") const {
        return {{"p", sealed(block)}, {"site", "br"}, {"p2", p2}, {"loginType", "1"}, {"client", "false"}, {"rnd", "0.5"}};
    }
    std::string login(const httplib::Params& fields, const char* path = "login2") {
        const auto res = client->Post(std::string("/br/s1/service/") + path, fields);
        // No answer at all gets its own text, so it cannot be mistaken for an empty body.
        return res ? res->body : "<no answer>";
    }
    static std::string messageOf(const std::string& reply) {
        const size_t at = reply.find("message=\"");
        return at == std::string::npos ? "<none>" : reply.substr(at + 9, reply.find('"', at + 9) - at - 9);
    }

    flash::Player player;  // the launcher's RSA operations run on the runtime
    std::unique_ptr<GameServer> server;
    std::unique_ptr<httplib::Client> client;
};

}  // namespace

TEST_F(WebServiceTest, TheAccountCheckAnswersForKnownAccountsOfTheSite) {
    // Given no more than a name and an id, this account answers Active="false", while the
    // configured one answers "true".
    gameserver::GameAccount fresh;
    fresh.user = "bea";
    fresh.userId = 20002;
    server->accounts().put(fresh);
    struct Case {
        std::string query;
        int status;
        std::string item;  // "" for none
    };
    // An unknown user is still a good request: status 200 without an Item. Another site's name or
    // a missing rnd makes the request itself bad, with 400.
    for (const auto& c : std::vector<Case>{{"username=ana&site=br&rnd=0.1", 200, "Active=\"true\" ID=\"10001\""},
                                          {"username=bea&site=br&rnd=0.1", 200, "Active=\"false\" ID=\"20002\""},
                                          {"username=zoe&site=br&rnd=0.1", 200, ""},
                                          {"username=ana&site=tr&rnd=0.1", 400, ""},
                                          {"username=ana&site=br", 400, ""}}) {
        const auto res = client->Get("/br/s1/service/loginselectlist?" + c.query);
        ASSERT_TRUE(res) << c.query;
        EXPECT_EQ(res->status, c.status) << c.query;
        if (c.status != 200) continue;
        // Compares presence both ways, so an Item sent for an unknown user fails as well as one
        // left out for a known user.
        EXPECT_EQ(res->body.find("<Item") != std::string::npos, !c.item.empty()) << c.query;
        if (!c.item.empty()) {
            EXPECT_NE(res->body.find(c.item), std::string::npos) << res->body;
        }
    }
}

TEST_F(WebServiceTest, TheLoginChecksEveryPartOfWhatTheLauncherSends) {
    gameserver::GameAccount mail;
    // The @, the space and the letter outside ASCII show which characters the launcher escapes: it
    // sends a@b%20%C3%A7.
    mail.user = "a@b ç";
    mail.userId = 3;
    mail.pageKeys = {"k"};
    server->accounts().put(mail);
    struct Case {
        const char* what;
        httplib::Params fields;
        const char* path;
        std::string message;
    };
    auto with = [&](httplib::Params fields, const std::string& name, const std::string& value) {
        // Params is a multimap, so without the erase a second value would stand beside the old
        // one. The fields come by value, so the caller's set stays as it was.
        fields.erase(name);
        fields.emplace(name, value);
        return fields;
    };
    const auto good = loginFields("ana|k3y|123|10001");
    // Two kinds of refusal are kept apart. Fields that cannot be read or do not fit the path give
    // "Parameter P Data Error", while a readable block that does not match an account gives "Login
    // Invalidation". The %40 spelling names the same user but is not how the launcher escapes it,
    // so it is refused. Id 3 exists but belongs to the other account. A tempPassword of 0 passes,
    // yet 0123 does not.
    const std::vector<Case> cases = {
        {"all as sent", good, "login2", "Login Succeed"},
        {"a user the launcher escapes", loginFields("a@b%20%C3%A7|k|0|3"), "login2", "Login Succeed"},
        {"the address escape of the user", loginFields("a%40b%20%C3%A7|k|0|3"), "login2", "Login Invalidation"},
        {"another site", with(good, "site", "tr"), "login2", "Parameter Site Data Error"},
        {"login without p2", loginFields("ana|k3y|123|10001", ""), "login", "Login Succeed"},
        {"login with p2", good, "login", "Parameter P Data Error"},
        {"login2 for p2 undefined", loginFields("ana|k3y|123|10001", "undefined"), "login2", "Parameter P Data Error"},
        {"a client that is no truth value", with(good, "client", "1"), "login2", "Parameter P Data Error"},
        {"p under another key", with(good, "p", "AAAA"), "login2", "Parameter P Data Error"},
        {"three parts", loginFields("ana|123|10001"), "login2", "Parameter P Data Error"},
        {"a page key never handed out", loginFields("ana|other|123|10001"), "login2", "Login Invalidation"},
        {"another account's id", loginFields("ana|k3y|123|3"), "login2", "Login Invalidation"},
        {"a tempPassword with a leading zero", loginFields("ana|k3y|0123|10001"), "login2", "Login Invalidation"},
        {"a tempPassword of eight digits", loginFields("ana|k3y|12345678|10001"), "login2", "Login Invalidation"},
        {"no such user", loginFields("zoe|k3y|1|10001"), "login2", "Login Invalidation"},
    };
    for (const auto& c : cases) EXPECT_EQ(messageOf(login(c.fields, c.path)), c.message) << c.what;
    // An empty rnd is enough, as only its presence is required; without the field the request is
    // answered 400.
    EXPECT_EQ(client->Post("/br/s1/service/login2", with(good, "rnd", ""))->status, 200);
    httplib::Params noRnd = good;
    noRnd.erase("rnd");
    EXPECT_EQ(client->Post("/br/s1/service/login2", noRnd)->status, 400);
}

TEST_F(WebServiceTest, EachGamePageWalksTheScriptAndItsLastReplyStands) {
    // A second page key for the same account; the first one stays valid, as the logins below use
    // it.
    server->accounts().issuePageKey("ana", "other");
    server->accounts().setLoginScript(
        "ana", {LoginReply::queue(350, 90000, 900), LoginReply::refusal("Login Max"), LoginReply::raw("<broken")});
    // The queue reply packs its three numbers into the message, and the raw one has no message to
    // find. Four logins meet three replies, so the fourth gets the last again, and the next check
    // confirms it is the same text.
    const std::vector<std::string> walk = {"350|90000|900", "Login Max", "<none>", "<none>"};
    for (const auto& expected : walk) EXPECT_EQ(messageOf(login(loginFields("ana|k3y|1|10001"))), expected);
    EXPECT_EQ(login(loginFields("ana|k3y|1|10001")), "<broken");
    // Another page of the same account starts at the top.
    EXPECT_EQ(messageOf(login(loginFields("ana|other|1|10001"))), "350|90000|900");

    // With a single reply in the script, the page gets the success however many logins it has
    // already made.
    server->accounts().setLoginScript("ana", {LoginReply::success("game.example")});
    const std::string reply = login(loginFields("ana|other|4711|10001"));
    EXPECT_NE(reply.find("userId=\"10001\" value=\"true\" Address=\"game.example\" Port=\"9527\""), std::string::npos) << reply;
    // The accepted login's session key is md5 of its tempPassword.
    EXPECT_EQ(server->accounts().find("ana")->sessionKey, gameserver::ResourceSite::md5Of("4711"));
}

// The progress service asks for the session key that an accepted login leaves on the account. Op 0
// reads the stored value and op 1 replaces it.
TEST_F(WebServiceTest, TheNoviceProgressOnlyForTheSessionOfAnAcceptedLogin) {
    const std::string path = "/br/s1/service/updateplayernovice";
    const auto novice = [&](const std::string& op, const std::string& key, const std::string& value = "0") {
        return client->Post(path, httplib::Params{{"op", op}, {"userid", "10001"}, {"noviceprocess", value},
                                                  {"key", key}, {"rnd", "0.3"}});
    };
    // The tempPassword of the login below is 77, so its session key can be worked out before the
    // login takes place.
    const std::string session = gameserver::ResourceSite::md5Of("77");
    EXPECT_EQ(novice("0", session)->status, 403);  // no login yet
    // The reply is not looked at here; had the login been refused, the next request would get 403
    // instead of the value.
    login(loginFields("ana|k3y|77|10001"));
    EXPECT_EQ(novice("0", session)->body, "0");
    EXPECT_EQ(novice("1", session, "10000")->status, 200);
    EXPECT_EQ(novice("0", session)->body, "10000");
    EXPECT_EQ(server->accounts().find("ana")->noviceProcess, "10000");
    // The page key opens a login but is no session key, so it is refused with 403. The two
    // requests after it have the right session and fail with 400, for an unknown op and for a
    // value that is not a number.
    EXPECT_EQ(novice("0", "k3y")->status, 403);
    EXPECT_EQ(novice("2", session)->status, 400);
    EXPECT_EQ(novice("1", session, "ten")->status, 400);
}

TEST(LoginServiceBlock, TheBlockSplitsAroundAKeyThatMayHoldBars) {
    struct Case {
        std::string block;
        bool ok;
        std::string user, key, temp, id;
    };
    // The user ends at the first bar, the last two parts are tempPassword and id, and the key is
    // whatever lies between: u|k|e|y|1|2 gives the key k|e|y. At least three bars are needed, so
    // u|1|2 fails. An empty user or key still splits, which leaves refusing it to the account
    // check.
    for (const auto& c : std::vector<Case>{{"u|k|1|2", true, "u", "k", "1", "2"},
                                          {"|k|1|0", true, "", "k", "1", "0"},
                                          {"u|k|e|y|1|2", true, "u", "k|e|y", "1", "2"},
                                          {"u||1|2", true, "u", "", "1", "2"},
                                          {"u|1|2", false, "", "", "", ""}}) {
        const auto parts = LoginService::splitBlock(c.block);
        ASSERT_EQ(parts.has_value(), c.ok) << c.block;
        // A refused block has no parts, so there is nothing further to compare.
        if (!parts) continue;
        EXPECT_EQ(parts->escapedUser, c.user) << c.block;
        EXPECT_EQ(parts->key, c.key) << c.block;
        EXPECT_EQ(parts->tempPassword, c.temp) << c.block;
        EXPECT_EQ(parts->userId, c.id) << c.block;
    }
    // Characters outside ASCII are escaped byte by byte from UTF-8, so ç becomes %C3%A7. The bar
    // turns into %7C, and thus an escaped user never holds one and the first bar of a block surely
    // ends the user.
    EXPECT_EQ(LoginService::escapeUser("ação @*_+-./|"), "a%C3%A7%C3%A3o%20@*_+-./%7C");
}
