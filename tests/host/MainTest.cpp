// The host's start-up and the parts of Main that need no server: the extension's absence, the
// Back key, uncaught errors, the one-time cleanup, the sign-out and the status codes, progress.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "flash/core/Error.h"
#include "flash/core/NumberText.h"
#include "flash/core/Player.h"
#include "flash/core/Utf8.h"
#include "flash/desktop/NativeApplication.h"
#include "flash/display/Loader.h"
#include "flash/events/IOErrorEvent.h"
#include "flash/events/MouseEvent.h"
#include "flash/events/ProgressEvent.h"
#include "flash/external/ExtensionContext.h"
#include "flash/filesystem/File.h"
#include "flash/net/SharedObject.h"
#include "flash/net/URLLoader.h"
#include "flash/net/URLRequest.h"
#include "host/Main.h"
#include "standin/app/AppShell.h"
#include "support/LoopbackServer.h"
#include "support/TestPaths.h"

namespace host {

namespace {

// The tests run on the installed files of the built app, so the app has to be built before them.
const std::filesystem::path kInstall = std::filesystem::path(VANDREL_BINARY_DIR) / "apps" / "vandrel" / "install";

// An extension that records its calls, can refuse to clear cookies and sends statuses on request.
class FakeLogin : public flash::external::NativeExtension {
public:
    // Start-up creates the extension out of a test's reach, so the newest instance leaves its
    // address here, without ownership.
    explicit FakeLogin(std::weak_ptr<flash::external::ExtensionContext> c) : context(std::move(c)) { last = this; }
    ~FakeLogin() override {
        // Cleared only by its own instance: after a restart an older one may die late and must not
        // wipe the address of its successor.
        if (last == this) last = nullptr;
    }
    flash::Value call(std::u16string_view function, std::span<const flash::Value>) override {
        // Recorded before the refusal, so a call that throws is in the list too.
        calls.emplace_back(function);
        if (function == u"clearSession" && refuseClear) throw flash::Error(u"sem cookies aqui");
        return flash::Value(true);
    }
    void send(std::u16string code, std::u16string level) {
        // The context is held weakly, so the extension does not keep it alive, and a send after
        // its end does nothing. Delivery is asynchronous: a test has to advance the player before
        // it looks for the effect.
        if (auto c = context.lock()) c->dispatchStatusEventAsync(std::move(code), std::move(level));
    }
    static inline FakeLogin* last = nullptr;
    static inline bool refuseClear = false;
    std::weak_ptr<flash::external::ExtensionContext> context;
    std::vector<std::u16string> calls;
};

// Starts the app shell on a fresh storage folder for one test. The roots, shared objects,
// application state and extension registry are shared by the process, so the constructor sets them
// again for each test. Member order matters: shell is built on player and has to come after it.
class MainStart : public ::testing::Test {
protected:
    MainStart() {
        flash::filesystem::File::setApplicationRoot(kInstall);
        flash::filesystem::File::setStorageRoot(storage.path());
        flash::net::SharedObject::forgetAll();
        flash::desktop::NativeApplication::nativeApplication()->reset();
        // Static, so a refusal set by an earlier test would otherwise last into this one.
        FakeLogin::refuseClear = false;
        flash::external::ExtensionContext::registerExtension(
            br::vandrel::air::WebLogin::EXTENSION_ID,
            [](const std::shared_ptr<flash::external::ExtensionContext>& c, const std::u16string&) {
                return std::make_shared<FakeLogin>(c);
            });
    }
    ~MainStart() override {
        flash::external::ExtensionContext::unregisterExtension(br::vandrel::air::WebLogin::EXTENSION_ID);
    }
    // Waits up to 5000 ms for the host to appear, then 100 ms more for work it has put off. The
    // result is null if no Main came up, and tests that expect trouble check for that.
    std::shared_ptr<Main> start() {
        EXPECT_TRUE(shell.start());
        player.runUntil([&] { return main() != nullptr; }, 5000);
        player.advance(100);
        return main();
    }
    // Asked of the shell on each call, because a restart replaces the host; null while there is
    // none.
    std::shared_ptr<Main> main() const { return std::dynamic_pointer_cast<Main>(shell.host()); }
    std::vector<std::u16string> messages() const {
        std::vector<std::u16string> out;
        // Cuts the stamp: "23:59:59 " is nine characters.
        for (const auto& l : main()->lines().lines()) out.push_back(l.substr(9));
        return out;
    }
    bool logged(const std::u16string& m) const {
        const auto all = messages();
        return std::find(all.begin(), all.end(), m) != all.end();
    }
    std::u16string status() const { return main()->menuScreen()->statusText()->text(); }
    std::filesystem::path storeFolder() const { return flash::net::SharedObject::folder()->path(); }

    testsupport::TempDir storage;
    flash::Player player;
    standin::AppShell shell{player};
};

void writeFile(const std::filesystem::path& p, size_t size) {
    std::filesystem::create_directories(p.parent_path());
    // The stream is a temporary and closes at the end of the statement, so the file has its full
    // size when the function returns.
    std::ofstream(p, std::ios::binary) << std::string(size, 'x');
}

}  // namespace

TEST_F(MainStart, WithoutTheExtensionTheStartScreenShowsTheErrorAndGoesNoFurther) {
    // The constructor has registered it, so it has to be removed before start() looks for it.
    flash::external::ExtensionContext::unregisterExtension(br::vandrel::air::WebLogin::EXTENSION_ID);
    auto m = start();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(status(), u"ERRO: extensão de login não carregou.");
    EXPECT_TRUE(logged(u"extensão br.vandrel.air.login: contexto ausente"));
    EXPECT_EQ(m->menuMode(), u"main") << "no picker without the extension";
}

TEST_F(MainStart, OpensThePickerAndTheBackKeyNeverLeavesTheApp) {
    auto m = start();
    EXPECT_EQ(m->menuMode(), u"platform");
    EXPECT_EQ(status(), u"Escolha a plataforma…");
    auto app = flash::desktop::NativeApplication::nativeApplication();
    EXPECT_FALSE(app->pressBackKey());
    // No exit code is set, so the app is still running after the key.
    EXPECT_FALSE(app->exitCode().has_value());
}

TEST_F(MainStart, AnUncaughtErrorIsLoggedWithItsFirst1500Characters) {
    auto m = start();
    const std::u16string message(4000, u'e');
    player.reportUncaught(std::make_exception_ptr(flash::TypeError(message, 1009)), m);
    const std::u16string line = messages().back();
    // Searching backwards from position 0 can match only there, which makes this a test of the
    // beginning.
    ASSERT_EQ(line.rfind(u"erro não tratado: TypeError #1009: eee", 0), 0u);
    // The limit applies to the whole error text, "TypeError #1009: " included, and not to the
    // message alone; the prefix comes on top.
    EXPECT_EQ(line.size(), std::u16string(u"erro não tratado: ").size() + 1500);
}

// A failed request to an address that carries the login key, as a caller logs it and as an
// uncaught error event: neither line holds a query value.
TEST_F(MainStart, AFailedRequestLogsItsAddressWithoutQueryValues) {
    auto m = start();
    // A port that refuses connections makes the request fail on this machine, with no outside
    // server involved.
    const int port = testsupport::LoopbackServer::refusingPort();
    const std::u16string address =
        u"http://127.0.0.1:" + flash::intToString(port) + u"/s1/Loading.swf?user=u1&key=S3CR3T&site=2";
    auto loader = flash::create<flash::net::URLLoader>();
    std::u16string failure;
    loader->addEventListener(flash::events::IOErrorEvent::IO_ERROR, [&](flash::events::Event& e) {
        failure = static_cast<flash::events::IOErrorEvent&>(e).text();
        m->log(u"falha: " + failure);
        // The cast decides what is stored: make_exception_ptr copies by static type, and a plain
        // Event would lose the error text.
        player.reportUncaught(std::make_exception_ptr(static_cast<flash::events::IOErrorEvent&>(e)), m);
    });
    loader->load(flash::create<flash::net::URLRequest>(address));
    ASSERT_TRUE(player.runUntil([&] { return !failure.empty(); }, 10000));
    // The key must be in the event's own text, or its absence from the log would prove nothing.
    ASSERT_NE(failure.find(u"S3CR3T"), std::u16string::npos) << "the event itself keeps the address";
    const std::u16string stripped = u"http://127.0.0.1:" + flash::intToString(port) + u"/s1/Loading.swf?user=&key=&site=";
    EXPECT_TRUE(logged(u"falha: Error #2032: Stream Error. URL: " + stripped));
    EXPECT_TRUE(logged(u"erro não tratado: ioError #2032: Error #2032: Stream Error. URL: " + stripped));
    for (const auto& line : messages()) EXPECT_EQ(line.find(u"S3CR3T"), std::u16string::npos) << flash::toUtf8(line);
}

TEST_F(MainStart, TheOneTimeCleanupByNameAndSize) {
    const auto folder = storeFolder();
    // Spared by its name, though its 100000 bytes are over the limit.
    writeFile(folder / "vandrel_settings_old.sol", 100000);
    // Deleted by its name, however small it is.
    writeFile(folder / "files.sol", 10);
    // The limit is 65536 bytes: a file of exactly that size stays, and one byte more is deleted,
    // in nested folders as well.
    writeFile(folder / "exact.sol", 65536);
    writeFile(folder / "inner" / "deeper" / "big.sol", 65537);
    auto m = start();
    EXPECT_TRUE(std::filesystem::exists(folder / "vandrel_settings_old.sol"));
    EXPECT_FALSE(std::filesystem::exists(folder / "files.sol"));
    EXPECT_TRUE(std::filesystem::exists(folder / "exact.sol"));
    EXPECT_FALSE(std::filesystem::exists(folder / "inner" / "deeper" / "big.sol"));
    EXPECT_TRUE(logged(u"cache antigo do jogo apagado (2 arquivos)"));

    // Marked: the next start leaves even a large file alone.
    shell.restartSoon();
    // Written between the request to restart and the restart itself. At 70000 bytes it would be
    // deleted if the cleanup ran again.
    writeFile(folder / "later.sol", 70000);
    // The second start has to find the mark in the store and not in objects left over from the
    // first.
    flash::net::SharedObject::forgetAll();
    // Two starts do not yet mean that the new host is there, so it is compared with the old one as
    // well. Holding m keeps the old object alive, so the new one cannot have the same address.
    player.runUntil([&] { return shell.starts() == 2 && main() && main() != m; }, 5000);
    player.advance(100);
    EXPECT_TRUE(std::filesystem::exists(folder / "later.sol"));
}

TEST_F(MainStart, SignOutSaysSoOnlyWhenTheCookiesWentAway) {
    auto m = start();
    flash::events::MouseEvent click(flash::events::MouseEvent::CLICK);
    m->menuScreen()->logoutButton()->dispatchEvent(click);
    EXPECT_EQ(status(), u"Você saiu da conta.");
    EXPECT_TRUE(logged(u"cookies apagados"));

    FakeLogin::refuseClear = true;
    // Emptied first, so the text checked below must come from the second click.
    m->setStatus(u"");
    flash::events::MouseEvent again(flash::events::MouseEvent::CLICK);
    m->menuScreen()->logoutButton()->dispatchEvent(again);
    EXPECT_EQ(status(), u"Não foi possível sair da conta.");
    EXPECT_EQ(messages().back(), u"sair da conta: sem cookies aqui");
}

TEST_F(MainStart, StatusCodesOfTheExtension) {
    auto m = start();
    // Stops the test if start-up made no extension, since the sends below go through this pointer.
    ASSERT_NE(FakeLogin::last, nullptr);
    FakeLogin::last->send(u"res", u"texto da extensão");
    FakeLogin::last->send(u"cancel", u"");
    FakeLogin::last->send(u"zoom", u"1");
    FakeLogin::last->send(u"other", u"x y");
    FakeLogin::last->send(u"menu", u"9");  // outside the picker's list: nothing
    player.advance(100);
    EXPECT_TRUE(logged(u"texto da extensão"));
    EXPECT_TRUE(logged(u"login fechado pelo usuário"));
    EXPECT_EQ(status(), u"Toque em JOGAR para entrar.");
    EXPECT_TRUE(logged(u"login: other x y"));
    EXPECT_EQ(m->platformIdx(), 0);
    EXPECT_EQ(m->menuMode(), u"main");
}

TEST_F(MainStart, ProgressIsLoggedInSteps) {
    auto m = start();
    m->launchGame(u"http://127.0.0.1:9/s1/game.html", u"game/Loading.swf");
    ASSERT_NE(m->loader(), nullptr);
    // Start-up and launch have logged lines already; those after this point are the ones compared.
    const size_t before = messages().size();
    // Events are dispatched by hand and the clock stands still, so the real load adds no lines. 0
    // and 10 percent are too small a step to log; 60 and 100 are logged.
    for (const double loaded : {0.0, 10.0, 60.0, 100.0}) {
        flash::events::ProgressEvent e(flash::events::ProgressEvent::PROGRESS, false, false, loaded, 100);
        m->loader()->contentLoaderInfo()->dispatchEvent(e);
    }
    // A total of 0 means the size is unknown: there is no percentage to work out, and no line.
    flash::events::ProgressEvent unknown(flash::events::ProgressEvent::PROGRESS, false, false, 50, 0);
    m->loader()->contentLoaderInfo()->dispatchEvent(unknown);
    const auto all = messages();
    EXPECT_EQ(std::vector<std::u16string>(all.begin() + static_cast<long>(before), all.end()),
              (std::vector<std::u16string>{u"Loading.swf 60%", u"Loading.swf 100%"}));
}

TEST_F(MainStart, AMissingEditionFileReturnsToTheStartScreen) {
    auto m = start();
    m->launchGame(u"http://127.0.0.1:9/s1/game.html", u"game/Loading_1.swf");
    EXPECT_EQ(status(), u"Arquivo do jogo ausente no app.");
    // The logged name is the plain one even though an edition file was asked for. What follows the
    // colon is the error's own text, so just the beginning is compared.
    EXPECT_EQ(messages().back().rfind(u"falha ao ler game/Loading.swf: ", 0), 0u);
    EXPECT_FALSE(m->playing());
    EXPECT_TRUE(m->menuScreen()->visible());
}

}  // namespace host
