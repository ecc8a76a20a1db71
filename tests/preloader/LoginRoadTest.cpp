// The login road of the real edition movies against the stand-in server: the account check, the
// encrypted login and its fields, the login queue with its view, refusals with their texts and the
// return step, the success up to the launch choice with the version tables entered, and the
// novice progress query.
#include <gtest/gtest.h>

#include <optional>
#include <regex>
#include <set>

#include "Loading.h"
#include "com/jostrel/ui/ComponentSetting.h"
#include "com/jostrel/ui/vo/FileVo.h"
#include "edition/Editions.h"
#include "edition/RunningPreloader.h"
#include "flash/core/NumberText.h"
#include "flash/core/Utf8.h"
#include "flash/display/Stage.h"
#include "flash/net/navigateToURL.h"
#include "flash/system/Security.h"
#include "flash/text/TextField.h"
#include "flash/xml/XMLList.h"
#include "gameserver/LoginReply.h"
#include "gameserver/LoginService.h"
#include "loading/LoadingArt.h"
#include "loading/SmallLoading.h"
#include "manager/DesktopManager.h"
#include "preloader/LaunchFixture.h"
#include "queue/LoginQueue.h"
#include "queue/LoginQueueView.h"

using com::jostrel::ui::ComponentSetting;
using edition::EditionId;
using flash::Value;
using gameserver::LoginReply;
using launchtest::Params;
using Road = Loading::Road;

namespace {

using launchtest::nameOf;
using launchtest::with;


std::vector<std::string> fieldNames(const gameserver::LoggedRequest& request) {
    std::vector<std::string> out;
    for (const auto& [name, value] : request.fields) out.push_back(name);
    return out;
}

class LoginRoad : public launchtest::LaunchFixture {
protected:
    static constexpr const char* kService = "/br/s1/service/";

    // The page's parameters without the https rewrite: this server listens without TLS.
    Params loginParams(const Params& changes = {}) const {
        return with(with(pageParams(), {{u"http", u"<unset>"}}), changes);
    }
    std::vector<gameserver::LoggedRequest> logins() const {
        auto out = server.requests().of(std::string(kService) + "login");
        for (auto& r : server.requests().of(std::string(kService) + "login2")) out.push_back(r);
        return out;
    }
    // The credential block of a login as the server's private key opens it.
    std::string blockOf(const gameserver::LoggedRequest& request) const {
        return server.siteKey().decryptBase64(request.field("p").value_or("")).value_or("<not opened>");
    }
    std::u16string record(const char16_t* field) const {
        const Value* v = launcher()->userInfo()->findDynamic(field);
        return v ? v->toString() : u"<absent>";
    }
    bool runToSends(size_t count, double maxMs = 60000) {
        return player.runUntil([&] { return logins().size() >= count; }, maxMs);
    }
    std::u16string partText(const std::u16string& name) const {
        auto view = std::dynamic_pointer_cast<queue::LoginQueueView>(launcher()->queueView());
        auto field = view ? std::dynamic_pointer_cast<flash::text::TextField>(view->panel()->getChildByName(name)) : nullptr;
        return field ? field->text() : u"<none>";
    }
    void script(std::vector<LoginReply> replies) { server.accounts().setLoginScript("ana", std::move(replies)); }
    // The small loading view's percentage, as its text shows it.
    static std::u16string percentText() {
        const auto view = loading::SmallLoading::Instance();
        const auto holder = loading::LoadingArt::child<flash::display::DisplayObjectContainer>(view->loadingMc().get(), u"PercentageMc");
        const auto text = loading::LoadingArt::child<flash::text::TextField>(holder.get(), u"txtPercent");
        return text ? text->text() : u"<none>";
    }
};

}  // namespace

TEST_F(LoginRoad, EachEditionLogsInWithItsFieldsAndBlockAndReachesTheLaunchChoice) {
    struct Expected {
        EditionId edition;
        std::vector<std::string> fields;
        bool serverName;
        bool canJumpNovie;
    };
    const std::vector<std::string> portuguese = {"p", "site", "p2", "loginType", "client", "rnd"};
    const std::vector<std::string> english = {"p", "site", "playfb", "p2", "client", "rnd"};
    const std::vector<Expected> cases = {
        {EditionId::PortugueseA, portuguese, true, true},
        {EditionId::TurkishA, {"p", "site", "p2", "custom", "loginType", "client", "rnd"}, true, true},
        {EditionId::EnglishA, english, false, true},
        {EditionId::PortugueseB, portuguese, false, false},
        {EditionId::EnglishB, english, false, false},
        {EditionId::EnglishB2, english, false, false},
    };
    for (const auto& c : cases) {
        const std::string label = nameOf(c.edition);
        server.clearRequests();
        flash::system::Security::clearRecords();
        ASSERT_TRUE(start(c.edition, loginParams())) << label;
        ASSERT_TRUE(runPast(Road::LaunchChoice)) << label << " " << (uncaught.empty() ? "" : uncaught.back());
        EXPECT_TRUE(uncaught.empty()) << label << " " << uncaught.front();

        // The account check, then one login to "login2" (the page carries p2).
        const auto checks = server.requests().of(std::string(kService) + "loginselectlist");
        ASSERT_EQ(checks.size(), 1u) << label;
        EXPECT_EQ(fieldNames(checks[0]), (std::vector<std::string>{"username", "site", "rnd"})) << label;
        EXPECT_EQ(checks[0].field("username"), "ana") << label;
        const auto sent = logins();
        ASSERT_EQ(sent.size(), 1u) << label;
        EXPECT_EQ(sent[0].path, std::string(kService) + "login2") << label;
        EXPECT_EQ(sent[0].method, "POST") << label;
        EXPECT_EQ(fieldNames(sent[0]), c.fields) << label;
        EXPECT_EQ(sent[0].field("client"), "false") << label;
        if (sent[0].field("loginType")) {
            EXPECT_EQ(sent[0].field("loginType"), "1") << label;
        }
        const std::string temp = flash::toUtf8(record(u"tempPassword"));
        EXPECT_EQ(blockOf(sent[0]), "ana|k3y|" + temp + "|10001") << label;

        // The reply in the record and the config; the runtime readied for the game server's socket.
        EXPECT_EQ(record(u"userId"), u"10001") << label;
        EXPECT_EQ(record(u"isActive"), u"true") << label;
        EXPECT_EQ(record(u"serverName"), c.serverName ? u"Servidor 1" : u"<absent>") << label;
        EXPECT_EQ(record(u"canJumpNovie"), c.canJumpNovie ? u"true" : u"<absent>") << label;
        const auto socket = launcher()->config()->descendants(u"SocktPath")->at(0);
        ASSERT_TRUE(socket) << label;
        EXPECT_EQ(socket->attribute(u"value"), u"127.0.0.1") << label;
        EXPECT_EQ(socket->attribute(u"SocketPort"), u"9527") << label;
        EXPECT_EQ(flash::system::Security::policyFiles(), std::vector<std::u16string>{u"xmlsocket://127.0.0.1:843"}) << label;
        EXPECT_EQ(flash::system::Security::allowedDomains(), std::vector<std::u16string>{u"127.0.0.1"}) << label;
        EXPECT_EQ(launcher()->queueView(), nullptr) << label;
        // The small loading view covers the stage, at the version tables' end.
        const auto stage = flash::display::Stage::current();
        EXPECT_EQ(stage->getChildAt(stage->numChildren() - 1), loading::SmallLoading::Instance()) << label;
        EXPECT_EQ(percentText(), u"50") << label;
    }
}

TEST_F(LoginRoad, TheUserNameEscapeIsByteWiseOverUtf8) {
    struct Case {
        std::u16string in;
        std::u16string out;
    };
    for (const auto& c : std::vector<Case>{{u"ação", u"a%C3%A7%C3%A3o"},
                                           {u"a b", u"a%20b"},
                                           {u"@*_+-./", u"@*_+-./"},
                                           {u"Zz09", u"Zz09"},
                                           {u"", u""},
                                           {u"|%~!", u"%7C%25%7E%21"},
                                           {u"ü€", u"%C3%BC%E2%82%AC"}})
        EXPECT_EQ(Loading::myUrlEncode(c.in, u"UTF-8"), c.out) << flash::toUtf8(c.in);
}

TEST_F(LoginRoad, TheCredentialBlockKeepsTheKeyAndAnEmptyUserAndGrowsPastOneRsaBlock) {
    struct Case {
        const char* what;
        Params changes;
        std::string blockStart;  // up to the tempPassword
        std::string blockEnd;    // after it
        bool accepted;
    };
    const std::string longKey(150, 'k');
    server.accounts().issuePageKey("ana", "k|3y");
    server.accounts().issuePageKey("ana", longKey);
    const std::vector<Case> cases = {
        {"a key with a bar", {{u"key", u"k|3y"}}, "ana|k|3y|", "|10001", true},
        {"a key longer than one block", {{u"key", flash::fromUtf8(longKey)}}, "ana|" + longKey + "|", "|10001", true},
        {"no user", {{u"user", u"<unset>"}}, "|k3y|", "|0", false},
    };
    for (const auto& c : cases) {
        server.clearRequests();
        ASSERT_TRUE(start(EditionId::PortugueseA, loginParams(c.changes))) << c.what;
        ASSERT_TRUE(runTo(c.accepted ? Road::LaunchChoice : Road::Refused)) << c.what;
        const auto sent = logins();
        ASSERT_EQ(sent.size(), 1u) << c.what;
        const std::string temp = flash::toUtf8(record(u"tempPassword"));
        EXPECT_EQ(blockOf(sent[0]), c.blockStart + temp + c.blockEnd) << c.what;
        // p is the ciphertext blocks joined, one per 117 bytes of block under the 1024-bit key.
        const auto p = gameserver::RsaKeyPair::unbase64(sent[0].field("p").value_or(""));
        ASSERT_TRUE(p) << c.what;
        const size_t blocks = (c.blockStart.size() + temp.size() + c.blockEnd.size() + 116) / 117;
        EXPECT_EQ(p->size(), std::max<size_t>(blocks, 1) * server.siteKey().modulusBytes()) << c.what;
    }
}

TEST_F(LoginRoad, TheAccountCheckReplyTable) {
    struct Case {
        const char* what;
        std::string reply;
        std::u16string active;
        std::string userId;  // the block's last part
    };
    const std::vector<Case> cases = {
        {"no Item", "<root><list/></root>", u"<absent>", "0"},
        {"active", "<root><list><Item Active=\"true\" ID=\"10001\"/></list></root>", u"true", "10001"},
        {"a capital T", "<root><Item Active=\"True\" ID=\"10001\"/></root>", u"<absent>", "10001"},
        {"an ID that is no number", "<root><Item Active=\"true\" ID=\"abc\"/></root>", u"true", "0"},
        {"the first Item at any depth", "<root><a><b><Item ID=\"7\"/></b></a><Item Active=\"true\" ID=\"8\"/></root>",
         u"<absent>", "7"},
    };
    for (const auto& c : cases) {
        server.clearRequests();
        server.putFile(std::string(kService) + "loginselectlist", c.reply);
        ASSERT_TRUE(start(EditionId::PortugueseA, loginParams())) << c.what;
        ASSERT_TRUE(runToSends(1)) << c.what;
        EXPECT_EQ(record(u"isActive"), c.active) << c.what;
        const std::string block = blockOf(logins()[0]);
        EXPECT_EQ(block.substr(block.rfind('|') + 1), c.userId) << c.what;
    }
}

TEST_F(LoginRoad, AFailedOrBrokenAccountCheckEndsTheRoadUncaught) {
    server.putFile(std::string(kService) + "loginselectlist", "<root><Item");
    ASSERT_TRUE(start(EditionId::PortugueseA, loginParams()));
    ASSERT_TRUE(player.runUntil([&] { return !uncaught.empty(); }, 10000));
    EXPECT_EQ(uncaught.front().rfind("TypeError", 0), 0u) << uncaught.front();

    uncaught.clear();
    server.setFault(std::string(kService) + "loginselectlist", gameserver::Fault::withStatus(500));
    ASSERT_TRUE(start(EditionId::EnglishB, loginParams()));
    ASSERT_TRUE(player.runUntil([&] { return !uncaught.empty(); }, 10000));
    EXPECT_EQ(uncaught.front(), "SELECTLIST_LOAD_ERROR #0: Load selectList fail! Please try again later!");
    EXPECT_EQ(launcher()->road(), Road::AccountCheck);
    EXPECT_TRUE(logins().empty());
}

TEST_F(LoginRoad, LoginOrLogin2ByP2) {
    for (const auto& [p2, path] : std::vector<std::pair<std::u16string, std::string>>{
             {u"<unset>", "login"}, {u"undefined", "login"}, {u"1", "login2"}, {u"0", "login2"}}) {
        server.clearRequests();
        ASSERT_TRUE(start(EditionId::TurkishA, loginParams({{u"p2", p2}}))) << flash::toUtf8(p2);
        ASSERT_TRUE(runPast(Road::LaunchChoice)) << flash::toUtf8(p2);
        ASSERT_EQ(logins().size(), 1u);
        EXPECT_EQ(logins()[0].path, std::string(kService) + path) << flash::toUtf8(p2);
    }
}

TEST_F(LoginRoad, OnTheDesktopClientTheLoginTypeIsTwo) {
    struct Case {
        EditionId edition;
        std::u16string logintype;
        std::optional<std::string> sent;
        std::string client;
    };
    const std::vector<Case> cases = {
        {EditionId::PortugueseA, u"4", "2", "true"}, {EditionId::PortugueseA, u"2", "2", "true"},
        {EditionId::PortugueseA, u"3", "3", "false"}, {EditionId::TurkishA, u"4", "2", "true"},
        {EditionId::PortugueseB, u"4", "2", "true"}, {EditionId::EnglishA, u"4", std::nullopt, "false"},
        {EditionId::EnglishB, u"4", std::nullopt, "false"},
    };
    for (const auto& c : cases) {
        const std::string label = nameOf(c.edition) + " logintype " + flash::toUtf8(c.logintype);
        server.clearRequests();
        ASSERT_TRUE(start(c.edition, loginParams({{u"logintype", c.logintype}}))) << label;
        ASSERT_TRUE(runPast(Road::LaunchChoice)) << label;
        ASSERT_EQ(logins().size(), 1u) << label;
        EXPECT_EQ(logins()[0].field("loginType"), c.sent) << label;
        EXPECT_EQ(logins()[0].field("client"), c.client) << label;
    }
}

TEST_F(LoginRoad, TheQueueShowsItsViewRepeatsAtTheDelayOfThePlaceAndClearsOnSuccess) {
    script({LoginReply::queue(350, 90000, 900), LoginReply::queue(150, -2, 400), LoginReply::queue(7, 59999, 12),
            LoginReply::success()});
    ASSERT_TRUE(start(EditionId::PortugueseA, loginParams()));
    struct Step {
        double delay;  // before this send
        std::u16string count;
        std::u16string time;
    };
    const std::vector<Step> steps = {{0, u"900", u"2  分钟"}, {30000, u"400", u"正在估算中"}, {10000, u"12", u"1  分钟"}};
    double last = 0;
    for (size_t i = 0; i < steps.size(); ++i) {
        ASSERT_TRUE(runToSends(i + 1)) << i;
        const double now = player.timeMs();
        if (i > 0) {
            // The repeat goes out at the delay after the report, the reply's own trip aside.
            EXPECT_GE(now - last, steps[i].delay - 0.01) << i;
            EXPECT_LT(now - last, steps[i].delay + 1000) << i;
        }
        ASSERT_TRUE(player.runUntil([&] { return partText(u"countTxt") == steps[i].count; }, 5000))
            << i << " " << flash::toUtf8(partText(u"countTxt")) << " " << (uncaught.empty() ? "" : uncaught.back());
        last = player.timeMs();
        EXPECT_EQ(launcher()->road(), Road::Queued) << i;
        EXPECT_EQ(partText(u"timeTxt"), steps[i].time) << i;
        // Above everything else on the stage.
        const auto stage = flash::display::Stage::current();
        EXPECT_EQ(stage->getChildAt(stage->numChildren() - 1), launcher()->queueView()) << i;
    }
    ASSERT_TRUE(runToSends(4));
    EXPECT_GE(player.timeMs() - last, 5000 - 0.01);
    ASSERT_TRUE(runPast(Road::LaunchChoice));
    EXPECT_EQ(launcher()->queueView(), nullptr);
    // Every send drew its own rnd.
    std::set<std::string> rnds;
    for (const auto& r : logins()) rnds.insert(r.field("rnd").value_or(""));
    EXPECT_EQ(rnds.size(), 4u);
    EXPECT_TRUE(uncaught.empty());
}

TEST_F(LoginRoad, EachRefusalShowsItsEditionTextAndReturnsThreeSecondsLater) {
    struct Case {
        EditionId edition;
        LoginReply reply;
        std::u16string text;
    };
    const std::vector<Case> cases = {
        {EditionId::PortugueseA, LoginReply::refusal("User IS Forbid"), u"O usuário actual foi bloqueado Retorno à página de login em 3 segundos"},
        {EditionId::TurkishA, LoginReply::refusal("Login Max"), u"Server Max oyuncu sayısına ulaştı，3 sn sonra giriş sayfasına yönlendirileceksiniz"},
        {EditionId::EnglishA, LoginReply::refusal("Ip Is Forbid "), u"This IP address is banned.，Redirecting to login screen in 3 seconds..."},
        {EditionId::PortugueseB, LoginReply::refusal("Login Enter Is Close"), u"Entrada de Log está fechada Retorno à página de login em 3 segundos"},
        {EditionId::EnglishB, LoginReply::refusal("Check Code Failed 1"), u"Check Code Failed 1，Redirecting to login screen in 3 seconds..."},
        {EditionId::EnglishB2, LoginReply::refusal("Some other text"), u"Some other text，Redirecting to login screen in 3 seconds..."},
        // Success named in a refusal, no code at all and a broken body all read as a failed login.
        {EditionId::PortugueseA, LoginReply::refusal("Login Succeed"), u"Falha do Login Retorno à página de login em 3 segundos"},
        {EditionId::TurkishA, LoginReply::refusal(""), u"Giriş başarısız，3 sn sonra giriş sayfasına yönlendirileceksiniz"},
        {EditionId::EnglishA, LoginReply::raw("<login message=\"Login"), u"Login Failed，Redirecting to login screen in 3 seconds..."},
        {EditionId::PortugueseB, LoginReply::raw(""), u"Falha do Login Retorno à página de login em 3 segundos"},
        {EditionId::EnglishB, LoginReply::raw("busy, come back later"), u"Login Failed，Redirecting to login screen in 3 seconds..."},
    };
    for (const auto& c : cases) {
        const std::string label = nameOf(c.edition) + " " + (c.reply.kind == LoginReply::Kind::Body ? c.reply.body : c.reply.message);
        script({c.reply});
        flash::net::clearNavigations();
        ASSERT_TRUE(start(c.edition, loginParams())) << label;
        ASSERT_TRUE(runTo(Road::Refused)) << label;
        EXPECT_EQ(launcher()->tip()->text(), c.text) << label;
        const double refusedAt = player.timeMs();
        player.advance(2900);
        EXPECT_TRUE(flash::net::navigations().empty()) << label;
        player.advance(200);
        ASSERT_EQ(flash::net::navigations().size(), 1u) << label;
        EXPECT_EQ(flash::net::navigations()[0].url, launcher()->flashSite()) << label;
        EXPECT_EQ(flash::net::navigations()[0].window, edition::launcher().returnWindow) << label;
        EXPECT_LT(player.timeMs() - refusedAt, 3300) << label;
        EXPECT_TRUE(uncaught.empty()) << label << " " << uncaught.front();
    }
}

TEST_F(LoginRoad, ARefusalAfterQueueReportsTakesTheViewAwaySoItsTextCanBeRead) {
    script({LoginReply::queue(3, 1000, 5), LoginReply::refusal("Login Failed")});
    ASSERT_TRUE(start(EditionId::PortugueseA, loginParams()));
    ASSERT_TRUE(runTo(Road::Queued));
    const auto view = launcher()->queueView();
    ASSERT_TRUE(view);
    ASSERT_TRUE(runTo(Road::Refused, 20000));
    EXPECT_EQ(launcher()->queueView(), nullptr);
    EXPECT_EQ(view->parent(), nullptr);
    EXPECT_EQ(launcher()->tip()->text(), u"Servidor está ocupado Retorno à página de login em 3 segundos");
    // Nothing more is sent.
    const size_t sent = logins().size();
    player.advance(40000);
    EXPECT_EQ(logins().size(), sent);
}

TEST_F(LoginRoad, ALoginThatFailsOrNeverAnswersEndsTheRoadUncaught) {
    const std::string path = std::string(kService) + "login2";
    player.setIoWait(1);  // the virtual clock runs up to the send's bound without real waits
    for (const auto& fault : {gameserver::Fault::withStatus(500), gameserver::Fault::hanging()}) {
        uncaught.clear();
        server.setFault(path, fault);
        ASSERT_TRUE(start(EditionId::PortugueseB, loginParams()));
        ASSERT_TRUE(player.runUntil([&] { return !uncaught.empty(); }, 2 * queue::LoginQueue::SEND_WAIT_MS));
        EXPECT_EQ(uncaught.front(), "SELECTLIST_LOAD_ERROR #0: Load selectList fail! please try again later!");
        EXPECT_EQ(launcher()->road(), Road::Login);
        EXPECT_EQ(uncaught.size(), 1u);
    }
    server.clearFault(path);
}

TEST_F(LoginRoad, AStayInTheQueuePastItsBoundIsSentBackAsAFullServer) {
    script({LoginReply::queue(350, 600000, 2000)});
    ASSERT_TRUE(start(EditionId::EnglishA, loginParams()));
    ASSERT_TRUE(runTo(Road::Refused, queue::LoginQueue::MAX_STAY_MS + 60000));
    EXPECT_EQ(launcher()->tip()->text(), u"Server Full，Redirecting to login screen in 3 seconds...");
    // Every 30 s for an hour: the last report that still fits the stay, then no more.
    EXPECT_EQ(logins().size(), size_t(queue::LoginQueue::MAX_STAY_MS / 30000));
}

TEST_F(LoginRoad, AnAddressThatIsNoHostNameStaysOutOfThePolicyRequestAndInTheConfigAsText) {
    const std::string hostile = "evil.example:1/x\" other=\"";
    script({LoginReply::success(hostile)});
    flash::system::Security::clearRecords();
    ASSERT_TRUE(start(EditionId::PortugueseA, loginParams()));
    ASSERT_TRUE(runPast(Road::LaunchChoice));
    EXPECT_TRUE(flash::system::Security::policyFiles().empty());
    const auto socket = launcher()->config()->descendants(u"SocktPath")->at(0);
    EXPECT_EQ(socket->attribute(u"value"), flash::fromUtf8(hostile));
    EXPECT_FALSE(socket->hasAttribute(u"other"));

    struct Case {
        std::u16string address;
        bool host;
    };
    for (const auto& c : std::vector<Case>{{u"game.example.com", true}, {u"127.0.0.1", true}, {u"a-b.c", true},
                                           {u"", false}, {u"-a.b", false}, {u"a-.b", false}, {u"a..b", false},
                                           {u"a b", false}, {u"a:843", false}, {u"a/b", false}, {u"ação.pt", false}})
        EXPECT_EQ(Loading::isHostName(c.address), c.host) << flash::toUtf8(c.address);
}

TEST_F(LoginRoad, TheVersionTablesFillTheMd5TableFromWhatTheServerServes) {
    const std::string a = server.resources().publish("/br/s1/res/ui/pt/swf/main.swf", "module bytes");
    const std::string b = server.resources().publish("/br/s1/res/ui/pt/bg.png", std::string(777, 'x'));
    const std::string module = "CWS the module";
    const std::string checked = server.resources().publishChecked("/br/s1/res/core/c.swf", module);
    for (EditionId id : {EditionId::PortugueseA, EditionId::PortugueseB}) {
        const std::string label = nameOf(id);
        server.clearRequests();
        ASSERT_TRUE(start(id, loginParams())) << label;
        ASSERT_TRUE(runPast(Road::LaunchChoice)) << label;
        const std::string root = flash::toUtf8(ComponentSetting::RESOURCE_PATH->toString());
        const auto md5Of = [&](const std::string& name) -> std::string {
            const Value entry = ComponentSetting::md5Dic()->get(Value(flash::fromUtf8(root + name)));
            if (auto vo = entry.as<com::jostrel::ui::vo::FileVo>())
                return flash::toUtf8(vo->md5) + "/" + std::to_string(vo->size);
            return entry.isString() ? flash::toUtf8(entry.asString()) : "<none>";
        };
        if (edition::lineageA()) {
            EXPECT_EQ(md5Of("ui/pt/swf/main.swf"), a + "/12") << label;
            EXPECT_EQ(md5Of("ui/pt/bg.png"), b + "/777") << label;
            EXPECT_EQ(server.requests().countOf("/br/s1/code_md5.dat"), 1u) << label;
            EXPECT_EQ(server.requests().countOf("/br/s1/res_md5.dat"), 1u) << label;
            EXPECT_EQ(ComponentSetting::MD5_OBJECT()->length(), 0u) << label;
        } else {
            EXPECT_EQ(md5Of("ui/pt/swf/main.swf"), a) << label;
            EXPECT_EQ(md5Of("core/c.swf"), checked) << label;  // the check list's md5 wins
            EXPECT_EQ(ComponentSetting::checkMD5()->get(Value(flash::fromUtf8(root + "core/c.swf"))).toString(),
                      flash::fromUtf8(checked)) << label;
            EXPECT_TRUE(ComponentSetting::checkNeedAnalyzeMd5(flash::fromUtf8(checked))) << label;
            const auto sent = server.requests().of("/br/s1/resouececheck.sq");
            ASSERT_EQ(sent.size(), 1u) << label;
            EXPECT_EQ(sent[0].field("rnd"), flash::toUtf8(flash::numberToString(*ComponentSetting::LOGIN_RND))) << label;
        }
    }
}

TEST_F(LoginRoad, TheNoviceQueryStoresTheReplyTextAndGoesOnAfterAFailure) {
    struct Case {
        const char* what;
        std::string stored;
        bool fails;
        std::u16string expected;
    };
    for (const auto& c : std::vector<Case>{{"stored", "10000", false, u"10000"},
                                          {"empty", "", false, u""},
                                          {"failed", "123", true, u""}}) {
        server.accounts().update("ana", [&](gameserver::GameAccount& a) { a.noviceProcess = c.stored; });
        if (c.fails) server.setFault(std::string(kService) + "updateplayernovice", gameserver::Fault::withStatus(500));
        uncaught.clear();
        ASSERT_TRUE(start(EditionId::TurkishA, loginParams())) << c.what;
        server.clearRequests();
        // An existing player's launch choice asks for the progress before the road goes on.
        ASSERT_TRUE(runPast(Road::NoviceReady)) << c.what;
        const Value* value = launcher()->userInfo()->findDynamic(u"noviceProcess");
        ASSERT_TRUE(value && value->isString()) << c.what;  // the body as it came, not a number
        EXPECT_EQ(value->asString(), c.expected) << c.what;
        const auto sent = server.requests().of(std::string(kService) + "updateplayernovice");
        ASSERT_EQ(sent.size(), 1u) << c.what;
        EXPECT_EQ(fieldNames(sent[0]), (std::vector<std::string>{"op", "userid", "noviceprocess", "key", "rnd"})) << c.what;
        EXPECT_EQ(sent[0].field("op"), "0") << c.what;
        EXPECT_EQ(sent[0].field("userid"), "10001") << c.what;
        EXPECT_EQ(sent[0].field("key"), flash::toUtf8(record(u"key"))) << c.what;
        // A failure reaches the host's log once, and the road goes on.
        EXPECT_EQ(uncaught.size(), c.fails ? 1u : 0u) << c.what;
        server.clearFault(std::string(kService) + "updateplayernovice");
    }
}

TEST_F(LoginRoad, ANewerPreloaderEndsTheOldLoginAndTakesItsViewsAway) {
    script({LoginReply::queue(5, 1000, 9)});
    ASSERT_TRUE(start(EditionId::PortugueseA, loginParams()));
    ASSERT_TRUE(runTo(Road::Queued));
    const auto queued = launcher();
    const auto queueView = queued->queueView();
    script({LoginReply::success()});
    ASSERT_TRUE(start(EditionId::EnglishB, loginParams()));
    ASSERT_TRUE(runPast(Road::LaunchChoice));
    EXPECT_EQ(queued->road(), Road::Stopped);
    EXPECT_EQ(queueView->parent(), nullptr);
    const auto small = loading::SmallLoading::Instance();
    const size_t sent = logins().size();
    ASSERT_TRUE(start(EditionId::TurkishA, with(loginParams(), {{u"site", u"nowhere"}})));
    ASSERT_TRUE(runTo(Road::MissingSite));
    EXPECT_EQ(small->parent(), nullptr);  // the logged-in launcher's small loading view went with it
    // Nothing of the old roads sends any more.
    player.advance(20000);
    EXPECT_EQ(logins().size(), sent);
    EXPECT_TRUE(uncaught.empty());
}

TEST_F(LoginRoad, TheEnglishLineageBPageChecksEveryReplyForItsVornigSites) {
    auto page = attachPage();
    struct Case {
        EditionId edition;
        std::string site;
        bool checked;
    };
    for (const auto& c : std::vector<Case>{{EditionId::EnglishB, "vornig77", true},
                                          {EditionId::EnglishB2, "vornig77", true},
                                          {EditionId::PortugueseB, "vornig77", false},
                                          {EditionId::EnglishB, "vorni", false}}) {
        const std::string label = nameOf(c.edition) + " " + c.site;
        // The platform's config with its node renamed to the site under test.
        std::string config = server.configOf("br");
        const std::string node = "<NODE site=\"br\">";
        config.replace(config.find(node), node.size(), "<NODE site=\"" + c.site + "\">");
        server.putFile("/br/s1/config.xml", config);
        server.putFile(std::string(kService) + "loginselectlist", "<root><Item Active=\"true\" ID=\"10001\"/></root>");
        server.clearRequests();
        page->clear();
        ASSERT_TRUE(start(c.edition, loginParams({{u"site", flash::fromUtf8(c.site)}}))) << label;
        ASSERT_TRUE(runTo(Road::Refused)) << label;  // the service knows no such site
        std::vector<flash::external::RecordingPage::Call> checks;
        for (const auto& call : page->calls())
            if (call.function == u"CheckLogin") checks.push_back(call);
        ASSERT_EQ(checks.size(), c.checked ? 1u : 0u) << label;
        if (!c.checked) continue;
        ASSERT_EQ(logins().size(), 1u) << label;
        EXPECT_EQ(checks[0].args, (std::vector<std::u16string>{flash::fromUtf8(c.site),
                                                                flash::fromUtf8(logins()[0].field("p").value_or("")),
                                                                u"Parameter Site Data Error"}))
            << label;
    }
}
