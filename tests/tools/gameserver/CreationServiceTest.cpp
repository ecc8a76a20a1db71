// The stand-in's answers for character creation: the create request with its checks of the field
// set of each edition, the session, the role and the name, after which the account check reports
// the character; the publishers' notification path; and answers scripted per route in turn.
#include <httplib.h>

#include <gtest/gtest.h>

#include <thread>

#include "gameserver/GameServer.h"
#include "gameserver/RegisterService.h"

using gameserver::GameServer;
using gameserver::RegisterFields;
using gameserver::RegisterService;
using gameserver::ScriptedAnswer;

namespace {

// Used as the request address and as the key for scripts and log counts, which go by the path
// without its query.
constexpr const char* kCreate = "/br/s1/service/visualizeregister";

// Holds a running server with the single platform "br", the account "ana" with a known session
// key, and a client bound to that server's port. GoogleTest builds a new fixture for each test, so
// accounts, scripts and the request log never carry over between tests.
class CreationServiceTest : public ::testing::Test {
protected:
    CreationServiceTest() { start(RegisterFields::LineageA); }

    // Can be called again within a test to get a fresh server with another field set; the old one
    // is stopped first. The client comes last because its port is known only once the server has
    // started.
    void start(RegisterFields fields) {
        if (server) server->stop();
        gameserver::ServerConfig config;
        config.platforms = {{"br", "br", "1", "0", "0", gameserver::kBasePreloaderSize, "pt", fields}};
        server = std::make_unique<GameServer>(config);
        server->start();
        // hasCharacter is left at its default, and the tests count on that meaning no character
        // yet.
        gameserver::GameAccount ana;
        ana.user = "ana";
        ana.userId = 10001;
        ana.sessionKey = "s3ss10n";
        server->accounts().put(ana);
        client = std::make_unique<httplib::Client>("127.0.0.1", server->port());
    }
    // The fields of the set as a launcher of that edition sends them.
    static httplib::Params fieldsOf(RegisterFields set, const std::string& nickname = "Kora") {
        // The userid, username and key match the account put by start(), so a request with these
        // values passes the session check.
        const std::map<std::string, std::string> values = {
            {"client", "false"}, {"userid", "10001"}, {"username", "ana"}, {"playfb", ""},  {"nickname", nickname},
            {"jumpnovice", "0"}, {"camp", "1"},       {"sex", "0"},        {"icon", "4"},   {"site", "br"},
            {"key", "s3ss10n"},  {"ran", "0.4711"}};
        httplib::Params out;
        // at() throws for a name that has no value here, so a field added to a set must be given
        // one above. Params is a multimap, so the fields travel sorted by name, not in the order
        // of the set.
        for (const auto& name : RegisterService::fieldsOf(set)) out.emplace(name, values.at(name));
        return out;
    }
    // Sends the fields as a GET query, which append_query_params escapes. When no answer arrives
    // the status is 0 and the body "<no answer>", neither of which can be mistaken for a reply the
    // tests expect.
    std::string create(const httplib::Params& fields, int* status = nullptr) {
        const auto res = client->Get(httplib::append_query_params(kCreate, fields));
        if (status) *status = res ? res->status : 0;
        return res ? res->body : "<no answer>";
    }
    std::string selectList() {
        const auto res = client->Get("/br/s1/service/loginselectlist?username=ana&site=br&rnd=0.1");
        return res ? res->body : "<no answer>";
    }

    std::unique_ptr<GameServer> server;
    std::unique_ptr<httplib::Client> client;
};

}  // namespace

TEST_F(CreationServiceTest, EachEditionsFieldSetCreatesTheCharacterAndOnlyThatSet) {
    struct Case {
        RegisterFields platform;
        RegisterFields sent;
        int status;
    };
    // Each platform is tried with its own set and with a different one, so a server that accepted
    // any known set would fail the 400 rows.
    for (const auto& c : std::vector<Case>{{RegisterFields::LineageA, RegisterFields::LineageA, 200},
                                           {RegisterFields::LineageA, RegisterFields::LineageB, 400},
                                           {RegisterFields::LineageB, RegisterFields::LineageB, 200},
                                           {RegisterFields::LineageB, RegisterFields::LineageA, 400},
                                           {RegisterFields::LineageBWithPlayfb, RegisterFields::LineageBWithPlayfb, 200},
                                           {RegisterFields::LineageBWithPlayfb, RegisterFields::LineageB, 400}}) {
        // A new server for each case brings back an account without a character; otherwise a
        // creation after the first success would be refused for that reason.
        start(c.platform);
        int status = 0;
        const std::string body = create(fieldsOf(c.sent), &status);
        EXPECT_EQ(status, c.status) << body;
        // A refused request has no character to look up.
        if (c.status != 200) continue;
        EXPECT_NE(body.find("value=\"true\" type=\"0\""), std::string::npos) << body;
        EXPECT_NE(selectList().find("Active=\"true\""), std::string::npos);
        const auto ana = server->accounts().find("ana");
        EXPECT_EQ(ana->nickname, "Kora");
        EXPECT_EQ(ana->icon, 4);
    }
}

TEST_F(CreationServiceTest, RefusesOtherSessionsRolesAndFieldsAndANameTaken) {
    EXPECT_NE(selectList().find("Active=\"false\""), std::string::npos);
    // Takes the fields by value, so base stays intact. The erase matters because the multimap
    // would otherwise hold both values and the request would be refused for the duplicate, not for
    // the value under test.
    const auto with = [](httplib::Params fields, const std::string& name, const std::string& value) {
        fields.erase(name);
        fields.emplace(name, value);
        return fields;
    };
    const auto base = fieldsOf(RegisterFields::LineageA);
    struct Case {
        httplib::Params fields;
        int status;
    };
    auto extra = base;
    // Emplaced without an erase on purpose: nickname is sent twice, which must give 400.
    extra.emplace("nickname", "Twice");
    // The first three rows break the tie between key, user id and user name and get 403. The
    // others keep the session valid but carry a value or a field set that does not fit, and get
    // 400. "bea" has no account yet at this point.
    for (const auto& c : std::vector<Case>{{with(base, "key", "other"), 403},
                                           {with(base, "userid", "10002"), 403},
                                           {with(base, "username", "bea"), 403},
                                           {with(base, "icon", "1"), 400},  // sex 0 with the portrait of role 1
                                           {with(base, "camp", "2"), 400},
                                           {with(base, "client", "yes"), 400},
                                           {with(base, "site", "es"), 400},
                                           {with(base, "ran", "fast"), 400},
                                           {extra, 400}}) {
        int status = 0;
        create(c.fields, &status);
        EXPECT_EQ(status, c.status);
    }
    // None of the nine refusals may have left a character behind.
    EXPECT_FALSE(server->accounts().find("ana")->hasCharacter);

    gameserver::GameAccount bea;
    bea.user = "bea";
    bea.userId = 10002;
    bea.hasCharacter = true;
    bea.nickname = "Kora";
    // Puts the nickname "Kora" in another account's hands, so the unchanged base request now
    // collides with it.
    server->accounts().put(bea);
    int status = 0;
    const std::string taken = create(base, &status);
    // A taken name is an answer of the game, not an HTTP error: status 200 with value "false" and
    // the message in the body.
    EXPECT_EQ(status, 200);
    EXPECT_NE(taken.find("value=\"false\" type=\"1\" message=\"Este nome já está em uso.\""), std::string::npos) << taken;
    // The name has a non-ASCII letter and characters with a meaning in queries, so it must be
    // escaped and decoded without loss. That it succeeds also shows that the refusal above left
    // the account free to try again.
    EXPECT_NE(create(with(base, "nickname", "Ç&=+ab")).find("value=\"true\""), std::string::npos);
    EXPECT_EQ(server->accounts().find("ana")->nickname, "Ç&=+ab");
    // The second creation is refused because of the existing character, and the check after it
    // shows that the first name stays.
    EXPECT_NE(create(with(base, "nickname", "Outra")).find("Esta conta já tem um personagem."), std::string::npos);
    EXPECT_EQ(server->accounts().find("ana")->nickname, "Ç&=+ab");
}

TEST_F(CreationServiceTest, ScriptedAnswersComeInTurnThenTheRouteAnswersAgain) {
    gameserver::Fault gone = gameserver::Fault::withStatus(404);
    // Three answers are queued and each request takes one from the front. The upper-case TRUE sets
    // the scripted body apart from the route's own "true".
    server->scriptRoute(kCreate, {ScriptedAnswer::withFault(gone), ScriptedAnswer::reply("<a value=\"TRUE\"/>"),
                                  ScriptedAnswer::withFault(gameserver::Fault::delayed(std::chrono::milliseconds(50)))});
    int status = 0;
    EXPECT_EQ(create(fieldsOf(RegisterFields::LineageA), &status), "404\n");
    EXPECT_EQ(status, 404);
    EXPECT_EQ(create(fieldsOf(RegisterFields::LineageA)), "<a value=\"TRUE\"/>");
    EXPECT_EQ(server->scriptedLeft(kCreate), 1u);
    EXPECT_FALSE(server->accounts().find("ana")->hasCharacter);  // a scripted body stands in for the route
    // A delay only postpones the answer, so the route still runs and creates the character, unlike
    // the status fault and the scripted body before it.
    EXPECT_NE(create(fieldsOf(RegisterFields::LineageA)).find("value=\"true\""), std::string::npos);  // delayed, then real
    EXPECT_EQ(server->scriptedLeft(kCreate), 0u);
    // Requests answered by a script are logged like others.
    EXPECT_EQ(server->requests().countOf(kCreate), 3u);

    // A hang holds the answer until the server stops.
    server->scriptRoute(kCreate, {ScriptedAnswer::withFault(gameserver::Fault::hanging())});
    // Ends the wait on the client's side after 300 ms; the server would keep this answer back for
    // as long as it runs.
    client->set_read_timeout(std::chrono::milliseconds(300));
    EXPECT_EQ(create(fieldsOf(RegisterFields::LineageA)), "<no answer>");
}

TEST_F(CreationServiceTest, TheNotificationPathTakesItsFourFieldsOnAnyHost) {
    httplib::Client notify("127.0.0.1", server->port());
    notify.set_default_headers({{"Host", "notify12.localhost"}});
    auto res = notify.Get("/playerNotify?username=ana&site=tesmir_12&type=4&rnd=0.3");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    // The same request with type 3 in place of 4 is refused, so the value is checked and not just
    // the presence of the field.
    res = notify.Get("/playerNotify?username=ana&site=tesmir_12&type=3&rnd=0.3");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 400);
    const auto logged = server->requests().of("/playerNotify");
    // The refused notification is logged too.
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_EQ(logged[0].host, "notify12.localhost");
    EXPECT_EQ(logged[0].field("site"), "tesmir_12");
}
