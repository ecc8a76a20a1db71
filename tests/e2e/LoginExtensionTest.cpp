// The desktop login extension against the stand-in login sites: sign-in, game page, cookies,
// dialogs answered from a script, surface and restart.
#include <gtest/gtest.h>

#include <random>

#include "flash/core/Player.h"
#include "flash/core/Utf8.h"
#include "flash/display/Stage.h"
#include "flash/events/StatusEvent.h"
#include "flash/external/ExtensionContext.h"
#include "gameserver/GameServer.h"
#include "standin/login/LoginEnvironment.h"
#include "standin/login/LoginExtension.h"

namespace standin {

namespace {

// The leading letter and the digits after it need no escaping in an address, so a test can compare
// the user name with the raw query text.
std::string randomText() {
    std::random_device rd;
    return "t" + std::to_string(rd()) + std::to_string(rd());
}

class LoginExtensionRoad : public ::testing::Test {
protected:
    // The account member is filled before this body runs, so the server knows the same user and
    // password that the tests give to the login environment. The extension is registered before
    // the context is created, because the context is asked for by the extension's ID.
    LoginExtensionRoad() {
        LoginEnvironment::reset();
        LoginExtension::registerDesktop();
        gameserver::ServerConfig config;
        config.account = gameserver::Account{account.user, account.password};
        server = std::make_unique<gameserver::GameServer>(config);
        server->start();
        context = flash::external::ExtensionContext::createExtensionContext(LoginExtension::ID);
        context->addEventListener(flash::events::StatusEvent::STATUS, [this](flash::events::Event& e) {
            auto& s = static_cast<flash::events::StatusEvent&>(e);
            statuses.emplace_back(flash::toUtf8(s.code()), flash::toUtf8(s.level()));
        });
    }
    ~LoginExtensionRoad() override {
        server->stop();
        LoginEnvironment::reset();
        LoginExtension::unregisterDesktop();
    }
    flash::Value call(std::u16string_view name, std::initializer_list<flash::Value> args = {}) {
        return context->call(name, std::span<const flash::Value>(args.begin(), args.size()));
    }
    // Waits for the next status with that code after the last one awaited.
    std::string await(const std::string& code) {
        std::string level;
        // The search starts at consumed and steps past the match, so statuses with other codes
        // before it are skipped for good. With res and cancel received, awaiting res sets consumed
        // to 1 and cancel is found at index 1; awaiting cancel first would set it to 2 and hide
        // that res. A timeout marks the test as failed but lets it go on with an empty level.
        const bool got = player.runUntil([&] {
            for (size_t i = consumed; i < statuses.size(); ++i) {
                if (statuses[i].first != code) continue;
                consumed = i + 1;
                level = statuses[i].second;
                return true;
            }
            return false;
        }, 20000);
        std::string seen;
        for (const auto& [c, l] : statuses) seen += c + "=" + l + "; ";
        EXPECT_TRUE(got) << "no \"" << code << "\" status; seen: " << seen;
        return level;
    }
    std::u16string loginPage(const char* id = "br") const { return flash::fromUtf8(server->loginPageAddress(id)); }

    flash::Player player;
    TestAccount account{randomText(), randomText()};
    std::unique_ptr<gameserver::GameServer> server;
    std::shared_ptr<flash::external::ExtensionContext> context;
    std::vector<std::pair<std::string, std::string>> statuses;
    size_t consumed = 0;
};

}  // namespace

TEST_F(LoginExtensionRoad, SignsInAndReportsTheGamePageWithTheLoginValues) {
    LoginEnvironment::instance().account = account;
    EXPECT_TRUE(call(u"start", {loginPage("tr")}).toBoolean());
    const std::string game = await("game");
    // rfind from position 0 can match at the start alone, so a result of 0 means that the address
    // begins with this text. The key's value is left open.
    EXPECT_EQ(game.rfind(server->gameDirectoryAddress("tr") + "game.html?user=" + account.user + "&key=", 0), 0u) << game;
    EXPECT_NE(game.find("&site=tr&"), std::string::npos);
    EXPECT_NE(game.find("&logintype="), std::string::npos);
}

TEST_F(LoginExtensionRoad, TheSessionCookieLastsUntilCleared) {
    LoginEnvironment::instance().account = account;
    call(u"start", {loginPage()});
    await("game");
    // Signed in: even without an account the login page leads straight on.
    LoginEnvironment::instance().account.reset();
    call(u"start", {loginPage()});
    await("game");
    call(u"clearSession");
    // With the session cleared and no account set, the login cannot go on: the reason comes as
    // res, then cancel ends the attempt, and the awaits must follow that order.
    call(u"start", {loginPage()});
    EXPECT_EQ(await("res"), "login: sem conta de teste para entrar");
    await("cancel");
}

TEST_F(LoginExtensionRoad, AWrongAccountEndsInCancel) {
    // The user exists on the server and the password alone differs, so the 401 comes from the
    // password check.
    LoginEnvironment::instance().account = TestAccount{account.user, "not-" + account.password};
    call(u"start", {loginPage()});
    EXPECT_EQ(await("res"), "login: a página respondeu 401");
    await("cancel");
}

TEST_F(LoginExtensionRoad, DialogsSurfaceAndRestart) {
    auto& env = LoginEnvironment::instance();
    env.listAnswers = {2};
    // The line breaks part the second argument into menu items, and the scripted answer comes back
    // as the status level. showText below keeps its line break inside one text.
    call(u"showMenu", {u"Escolha", u"a\nb\nc"});
    EXPECT_EQ(await("menu"), "2");
    ASSERT_EQ(env.shown.size(), 1u);
    EXPECT_EQ(env.shown[0].items, (std::vector<std::u16string>{u"a", u"b", u"c"}));
    call(u"showMenu", {u"Sem resposta", u"x"});  // nothing scripted, no overlay: stays open
    call(u"showText", {u"Log do app", u"linha 1\nlinha 2"});
    EXPECT_EQ(env.shown.back().text, u"linha 1\nlinha 2");

    call(u"setSurfaceSize", {853, 480, false});
    EXPECT_EQ(await("surf"), "853x480");
    EXPECT_EQ(flash::display::Stage::current()->surfaceWidth(), 853);
    EXPECT_EQ(flash::display::Stage::current()->surfaceHeight(), 480);
    // Without this hook the reply repeated the size asked for; with it, the size the hook returns
    // is reported, so 853x480 becomes 800x450.
    env.resizeSurface = [](int, int, bool) { return std::pair{800, 450}; };
    call(u"setSurfaceSize", {853, 480, true});
    EXPECT_EQ(await("surf"), "800x450");

    call(u"keepAlive", {true});
    EXPECT_TRUE(env.keepAlive);
    // Until a restart hook is set, the call throws instead of doing nothing. The hook set below
    // refers to a local counter, so it must not be called after this test's body ends.
    EXPECT_THROW(call(u"restartApp"), flash::Error);
    int restarts = 0;
    env.restartHost = [&] { ++restarts; };
    call(u"restartApp");
    EXPECT_EQ(restarts, 1);
    EXPECT_THROW(call(u"noSuchFunction"), flash::ArgumentError);
}

}  // namespace standin
