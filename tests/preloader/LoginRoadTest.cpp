// The login road of the real edition movies against the stand-in server: the account check, the
// encrypted login and its fields, the login queue with its view, refusals with their texts and the
// return step, the success up to the launch choice with the version tables entered, and the
// novice progress query.
#include <gtest/gtest.h>

#include <regex>

#include "Loading.h"
#include "com/jostrel/ui/ComponentSetting.h"
#include "com/jostrel/ui/vo/FileVo.h"
#include "edition/Editions.h"
#include "edition/RunningPreloader.h"
#include "flash/core/Utf8.h"
#include "flash/display/Stage.h"
#include "flash/net/navigateToURL.h"
#include "flash/system/Security.h"
#include "flash/text/TextField.h"
#include "flash/xml/XMLList.h"
#include "gameserver/LoginReply.h"
#include "gameserver/LoginService.h"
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

const std::vector<EditionId> kAll = {EditionId::PortugueseA, EditionId::TurkishA,  EditionId::EnglishA,
                                     EditionId::PortugueseB, EditionId::EnglishB,  EditionId::EnglishB2};

std::string nameOf(EditionId id) {
    return flash::toUtf8(edition::Editions::get(id).code);
}

Params with(Params params, const Params& changes) {
    for (const auto& [name, value] : changes) {
        if (value == u"<unset>")
            params.erase(name);
        else
            params[name] = value;
    }
    return params;
}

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
        ASSERT_TRUE(runTo(Road::LaunchChoice)) << label << " " << (uncaught.empty() ? "" : uncaught.back());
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
    }
}
