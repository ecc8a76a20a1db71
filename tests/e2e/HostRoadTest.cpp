// The host's road end to end: the app starts, the picker opens, a platform is chosen, the desktop
// extension signs in at the stand-in server, the probe picks the edition, the edition movie runs
// with its movie parameters (a stand-in edition of the host's own fixture, whose module loads go
// through __lofix and loadByteZ), settings carry over a new start and a restart, and the real
// preloader's game client loads into the game's domain, where the host keeps the world map in 2D
// and traces its start-up.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "flash/core/Player.h"
#include "flash/core/Utf8.h"
#include "flash/display/Stage.h"
#include "flash/external/ExtensionContext.h"
#include "flash/filesystem/File.h"
#include "flash/net/HttpEngine.h"
#include "flash/net/SharedObject.h"
#include "gameserver/GameServer.h"
#include "flash/display/Loader.h"
#include "host/DisplayControl.h"
#include "host/Main.h"
#include "host/SwfFixer.h"
#include "standin/app/AppShell.h"
#include "Loading.h"
#include "com/jostrel/loader/DisplayLoader.h"
#include "edition/Editions.h"
#include "edition/RunningPreloader.h"
#include "flash/system/LoaderContext.h"
#include "gameserver/ClientFiles.h"
#include "standin/client/ClientRecord.h"
#include "standin/edition/EditionMovie.h"
#include "standin/edition/EditionRecord.h"
#include "standin/login/LoginEnvironment.h"
#include "standin/login/LoginExtension.h"
#include "support/EditionMovies.h"
#include "support/TestPaths.h"

namespace {

const std::filesystem::path kInstall = testsupport::editionsRoot();
const std::filesystem::path kStandins = testsupport::standinInstallRoot();

// Reads in binary mode so that the bytes of a movie arrive unchanged. A file that cannot be opened
// gives an empty string, not an error.
std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The byte size of one further edition that the build put in the install directory.
uint64_t aFurtherEditionSize() {
    for (const auto& e : std::filesystem::directory_iterator(kInstall / "game")) {
        if (e.path().extension() != ".swf") continue;
        const std::string name = e.path().filename().string();
        // The size is part of the file name. For "Loading_250123.swf" the 8 characters of the
        // prefix are skipped and stoull stops at the dot, giving 250123. Directory order is
        // unspecified, so with several such files any of them may be the one used.
        if (name.rfind("Loading_", 0) == 0) return std::stoull(name.substr(8));
    }
    // Zero means the build installed no such edition; a caller has to check for it, because zero
    // is no usable size.
    return 0;
}

class HostRoad : public ::testing::Test {
protected:
    HostRoad() {
        flash::filesystem::File::setApplicationRoot(kInstall);
        standin::ClientRecord::reset();
        flash::filesystem::File::setStorageRoot(storage.path());
        flash::net::SharedObject::forgetAll();
        // The fixer keeps its state, the game domain among it, in statics, so it is reset before
        // and after each test.
        host::SwfFixer::resetRun();
        standin::EditionRecord::reset();
        standin::LoginEnvironment::reset();
        standin::LoginExtension::registerDesktop();
        std::random_device rd;
        account = {"u" + std::to_string(rd()), "p" + std::to_string(rd())};
        // startServer() later hands the same account to the server, which is what makes the
        // sign-in succeed.
        standin::LoginEnvironment::instance().account = account;
    }
    ~HostRoad() override {
        // A test can end before it has called startServer(), so the pointer may still be null.
        if (server) server->stop();
        flash::net::HttpEngine::setExtraCertificateAuthority("");
        standin::LoginEnvironment::reset();
        standin::LoginExtension::unregisterDesktop();
        host::SwfFixer::resetRun();
        edition::RunningPreloader::start(edition::Editions::base());
    }
    // The host's own fixture: stand-in editions, and the code module and client they load from the
    // game directory.
    void useStandinEditions() {
        flash::filesystem::File::setApplicationRoot(kStandins);
        for (const auto& p : platforms) {
            server->putFile("/" + p.id + "/s1/module.swf", readFile(kStandins / "server" / "module.swf"));
            // Served under a .png name although the bytes are a client module.
            server->putFile("/" + p.id + "/s1/2.png", gameserver::ClientFiles::module(gameserver::ClientFiles::Build::Working));
        }
    }
    void startServer(std::vector<gameserver::Platform> platforms, std::chrono::milliseconds late = std::chrono::milliseconds(12000)) {
        gameserver::ServerConfig config;
        config.platforms = platforms;
        // The parameter hides the member of the same name. It is copied into the configuration
        // first and moved from here, so the loop below reads config.platforms and not the
        // parameter.
        this->platforms = std::move(platforms);
        config.account = gameserver::Account{account.user, account.password};
        // How long the server holds back an answer under the lateAnswer fault; it matters only to
        // tests that set that fault.
        config.lateAnswerDelay = late;
        // The host passes "https:": the game pages and what the preloader asks for go over TLS.
        config.tls = true;
        server = std::make_unique<gameserver::GameServer>(config);
        server->start();
        // Has to be set before the app makes its first request, or the TLS connection to this
        // server would not be accepted.
        flash::net::HttpEngine::setExtraCertificateAuthority(server->certificateAuthorityFile());
        for (size_t i = 0; i < config.platforms.size(); ++i)
            host::Main::PLATFORMS[i].address = flash::fromUtf8(server->loginPageAddress(config.platforms[i].id));
    }
    std::shared_ptr<host::Main> main() const { return std::dynamic_pointer_cast<host::Main>(shell.host()); }
    bool logged(const std::u16string& line) const {
        for (const auto& l : main()->lines().lines())
            if (l.size() >= 9 && l.substr(9) == line) return true;
        return false;
    }
    // Like logged(), but compares only as many characters as the given start has, for lines that
    // end in an address or a count.
    bool loggedStart(const std::u16string& start) const {
        for (const auto& l : main()->lines().lines())
            if (l.size() >= 9 && l.compare(9, start.size(), start) == 0) return true;
        return false;
    }
    // What the host and the edition saw, for a failure message.
    std::string dump() const {
        std::string out;
        if (main())
            for (const auto& l : main()->lines().lines()) out += flash::toUtf8(l) + "\n";
        // Each link is checked, because a failure message may be built before a host, a loader or
        // its content exists.
        if (main() && main()->loader() && main()->loader()->content())
            out += "content: " + flash::toUtf8(main()->loader()->content()->className()) +
                   (std::dynamic_pointer_cast<standin::EditionMovie>(main()->loader()->content()) ? " (native)" : "") +
                   " frames " + std::to_string(player.frameCount()) + "\n";
        out += "edition: " + flash::toUtf8(standin::EditionRecord::last().edition) + "\n";
        for (const auto& [n, v] : standin::EditionRecord::last().parameters) out += flash::toUtf8(n + u"=" + v) + "\n";
        for (const auto& p : standin::EditionRecord::last().problems) out += "problem: " + flash::toUtf8(p) + "\n";
        for (const auto& c : standin::EditionRecord::last().client) out += "client: " + flash::toUtf8(c) + "\n";
        for (const auto& c : standin::EditionRecord::last().moduleCalls)
            out += "call: " + flash::toUtf8(c.operation) + (c.domain ? " (loaded)" : "") + "\n";
        return out;
    }
    // The host's log lines that begin so, without their time stamps.
    std::vector<std::u16string> linesStarting(const std::u16string& start) const {
        std::vector<std::u16string> out;
        for (const auto& l : main()->lines().lines())
            if (l.size() >= 9 && l.compare(9, start.size(), start) == 0) out.push_back(l.substr(9));
        return out;
    }
    bool modulesLoaded() const {
        const auto& calls = standin::EditionRecord::last().moduleCalls;
        // Exactly two loads, each with a domain recorded. A third call, or one still without a
        // domain, keeps this false.
        return calls.size() == 2 && calls[0].domain && calls[1].domain;
    }

    // The real preloader's launcher once the host has started it, and which edition it is.
    std::shared_ptr<Loading> launcher() const {
        // Stays null for content that is not a Loading, so it can be polled while the login page
        // or nothing at all is up.
        auto m = main();
        return m && m->loader() ? std::dynamic_pointer_cast<Loading>(m->loader()->content()) : nullptr;
    }
    // Until a launcher other than `before` has started its road.
    bool runToNewLauncher(const std::shared_ptr<Loading>& before, double maxMs = 30000) {
        // The caller's pointer keeps the old launcher alive, so a new one cannot reuse its address
        // and be mistaken for it. Passing null accepts the first launcher. Stopped is ruled out by
        // name, so a launcher that has ended does not count as started.
        return player.runUntil([&] {
            auto now = launcher();
            return now && now != before && now->road() >= Loading::Road::Started && now->road() != Loading::Road::Stopped;
        }, maxMs);
    }

    testsupport::TempDir storage;
    flash::Player player;
    standin::AppShell shell{player};
    standin::TestAccount account;
    std::vector<gameserver::Platform> platforms;
    std::unique_ptr<gameserver::GameServer> server;
};

}  // namespace

TEST_F(HostRoad, FromThePickerToARunningEditionWhoseModulesGoThroughTheHooks) {
    const uint64_t size = aFurtherEditionSize();
    // Without a further edition in the install tree the probe would have nothing to match, so the
    // test ends here.
    ASSERT_GT(size, 0u);
    auto platforms = gameserver::defaultPlatforms();
    // Only platform 2 gets the further size, and the queued answer 2 below picks that same
    // platform.
    platforms[2].preloaderSize = size;
    startServer(platforms);
    useStandinEditions();
    standin::LoginEnvironment::instance().listAnswers = {2};
    ASSERT_TRUE(shell.start());
    ASSERT_TRUE(player.runUntil([&] { return modulesLoaded(); }, 30000)) << dump();

    const auto& shown = standin::LoginEnvironment::instance().shown;
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown[0].title, u"Escolha a plataforma");
    ASSERT_EQ(shown[0].items.size(), 6u);
    // With nothing stored yet, the first platform already carries the mark for the one last used.
    EXPECT_EQ(shown[0].items[0], u"Vandrel - Brasil  ✓ (última usada)");
    EXPECT_TRUE(logged(u"plataforma: Vandrel - Türkçe"));
    EXPECT_TRUE(logged(u"versão do jogo deste servidor: " + flash::fromUtf8(std::to_string(size)) +
                       u" bytes (versão própria no app)"));

    const auto& record = standin::EditionRecord::last();
    EXPECT_EQ(record.edition, flash::fromUtf8(std::to_string(size))) << dump();
    // Copied into a map for lookup by name. A parameter that was not passed reads as an empty
    // string, so its comparison fails without a crash.
    std::map<std::u16string, std::u16string> params(record.parameters.begin(), record.parameters.end());
    const std::u16string dir = flash::fromUtf8(server->gameDirectoryAddress("tr"));
    EXPECT_EQ(params[u"user"], flash::fromUtf8(account.user));
    EXPECT_EQ(params[u"site"], u"tr");
    EXPECT_EQ(params[u"http"], u"https:");
    EXPECT_EQ(params[u"config"], dir + u"config.xml");
    EXPECT_EQ(params[u"base"], dir);
    EXPECT_FALSE(params[u"key"].empty());
    // The key is looked for in each line logged so far, whatever text stands around it.
    for (const auto& line : main()->lines().lines()) EXPECT_EQ(line.find(params[u"key"]), std::u16string::npos) << "the login key never reaches the log";

    ASSERT_EQ(record.moduleCalls.size(), 2u);
    std::map<std::u16string, std::shared_ptr<flash::system::ApplicationDomain>> calls;
    // Keyed by operation, because the order of the two loads is not part of the check. If both had
    // used the same operation, one of the counts below would fail.
    for (const auto& c : record.moduleCalls) calls[c.operation] = c.domain;
    ASSERT_TRUE(calls.count(u"loadByteZ")) << "the patched module reached the host's loadByteZ";
    ASSERT_TRUE(calls.count(u"loadBytes")) << "the module as it came used the runtime's own load";
    // The module gets a domain of its own beneath the game's domain, from which it can see the
    // game's classes.
    EXPECT_EQ(calls[u"loadByteZ"]->parentDomain(), host::SwfFixer::gameDomain);
    EXPECT_TRUE(loggedStart(u"SwfFixer: SWF corrigido (1 loadBytes, "));
    EXPECT_TRUE(record.problems.empty());
}

TEST_F(HostRoad, ProbeOutcomesPickTheEdition) {
    // An empty line means that the log is not checked for that case. An empty edition stands for
    // the edition that belongs to the further size, which is looked up inside the loop.
    struct Case { uint64_t size; std::optional<gameserver::Fault> fault; std::u16string line; std::u16string edition; };
    const uint64_t further = aFurtherEditionSize();
    const std::u16string furtherCode = flash::fromUtf8(std::to_string(further));
    // Case i runs on platform i. The further size appears three times: with a 500 status or a late
    // answer the base edition must be used, and only the clean answer may select the edition of
    // that size.
    const std::vector<Case> cases = {
        {244783, std::nullopt, u"versão do jogo deste servidor: a mesma do Brasil", u"ptA"},
        {123457, std::nullopt, u"AVISO: Loading.swf deste servidor é de uma versão que o app ainda não conhece (123457 bytes). Usando a do Brasil; se não abrir, mande este log.", u"ptA"},
        {further, gameserver::Fault::withStatus(500), u"", u"ptA"},
        {further, gameserver::Fault::lateAnswer(), u"", u"ptA"},
        {further, std::nullopt, u"versão do jogo deste servidor: " + furtherCode + u" bytes (versão própria no app)", u""},
    };
    auto platforms = gameserver::defaultPlatforms();
    for (size_t i = 0; i < cases.size(); ++i) platforms[i].preloaderSize = cases[i].size;
    startServer(platforms, std::chrono::milliseconds(14000));
    for (size_t i = 0; i < cases.size(); ++i)
        if (cases[i].fault) server->setFault("/" + platforms[i].id + "/s1/Loading.swf", *cases[i].fault);
    ASSERT_TRUE(shell.start());
    // No answer is queued for the first picker, so the host waits there and every case below
    // starts from a picker the test opens itself.
    ASSERT_TRUE(player.runUntil([&] { return main() && main()->menuMode() == u"platform"; }, 10000));
    for (size_t i = 0; i < cases.size(); ++i) {
        // Taken before the picker opens, so the launcher of the previous case is not counted as
        // the result of this one.
        const auto before = launcher();
        standin::LoginEnvironment::instance().listAnswers = {static_cast<int>(i)};
        main()->showPlatformPicker();
        ASSERT_TRUE(runToNewLauncher(before)) << i << "\n" << dump();
        // The base edition for every doubt; a size the app knows, that size's own edition.
        const auto expected = cases[i].edition.empty() ? testsupport::editionCodeOfSize(further) : cases[i].edition;
        EXPECT_EQ(edition::current().code, expected) << i;
        EXPECT_EQ(main()->probesOpen(), 0u) << i << ": the probe's loader is closed once it has decided";
        if (!cases[i].line.empty()) {
            EXPECT_TRUE(logged(cases[i].line)) << i;
        }
    }
}

TEST_F(HostRoad, ANewStartReadsItsSettingsAndTheOneShotLogin) {
    startServer(gameserver::defaultPlatforms());
    {
        auto store = flash::net::SharedObject::getLocal(u"vandrel_settings");
        // An index past the end of the six platforms. The check below expects 5, the last valid
        // one, so a stored value out of range must be limited and not used as it is.
        store->data()->setProperty(u"platform", 9);
        store->data()->setProperty(u"autoLogin", true);
        store->flush();
        // flush() writes the store to disk and this drops the copy in memory, so the app has to
        // read the settings back from the file.
        flash::net::SharedObject::forgetAll();
    }
    ASSERT_TRUE(shell.start());
    ASSERT_TRUE(runToNewLauncher(nullptr)) << dump();
    EXPECT_EQ(main()->platformIdx(), 5);
    EXPECT_TRUE(standin::LoginEnvironment::instance().shown.empty()) << "no picker: the login page opened at once";
    EXPECT_TRUE(loggedStart(u"abrindo login: " + host::Main::PLATFORMS[5].address));
    // The flag serves for one start only. Left set, it would skip the picker at each start that
    // follows.
    EXPECT_FALSE(flash::net::SharedObject::getLocal(u"vandrel_settings")->data()->getProperty(u"autoLogin").toBoolean());
}

TEST_F(HostRoad, ARestartInTheSameProcessKeepsTheSettings) {
    startServer(gameserver::defaultPlatforms());
    auto& env = standin::LoginEnvironment::instance();
    // Replaces what a new process would lose: before each start the fixer's state and the stores
    // in memory are dropped, while the files on disk remain.
    shell.beforeStart = [] {
        host::SwfFixer::resetRun();
        flash::net::SharedObject::forgetAll();
    };
    env.restartHost = [this] { shell.restartSoon(); };
    env.listAnswers = {3};
    ASSERT_TRUE(shell.start());
    ASSERT_TRUE(runToNewLauncher(nullptr)) << dump();
    // Holding the first host keeps its address taken, so the comparison with main() below reliably
    // tells the new host from the old one.
    const auto first = main();
    EXPECT_EQ(first->platformIdx(), 3);

    // Calls the restart through the extension, the same way in that the app has, and not through
    // the shell directly.
    auto context = flash::external::ExtensionContext::createExtensionContext(standin::LoginExtension::ID);
    context->call(u"restartApp");
    // The start count alone could be reached before the new host is usable, so this also waits for
    // a different host that stands at its picker.
    ASSERT_TRUE(player.runUntil([&] { return shell.starts() == 2 && main() && main() != first && main()->menuMode() == u"platform"; }, 10000));
    EXPECT_EQ(main()->platformIdx(), 3);
    EXPECT_EQ(env.shown.back().items[3], u"Vandrel Ascend - Türkçe  ✓ (última usada)");
}

TEST_F(HostRoad, TheClientLoadsIntoTheGameDomainWhereTheHostKeepsTheMapIn2DAndTracesItsStartUp) {
    startServer(gameserver::defaultPlatforms());
    standin::LoginEnvironment::instance().listAnswers = {0};
    ASSERT_TRUE(shell.start());
    // The client records "start" when it begins to run, which is well after the launcher has
    // appeared, hence the long limit.
    ASSERT_TRUE(player.runUntil([&] { return standin::ClientRecord::last().has(u"start"); }, 30000)) << dump();
    ASSERT_TRUE(host::SwfFixer::gameDomain);
    // The same domain is required, not an equal one: the host finds and changes the client's
    // classes through gameDomain.
    EXPECT_EQ(com::jostrel::loader::DisplayLoader::Context()->applicationDomain, host::SwfFixer::gameDomain)
        << "the preloader loads its modules into the game's own domain, not a child of it";
    EXPECT_TRUE(host::SwfFixer::gameDomain->hasDefinition(u"kavor.lunch.StartupResourcesLoader"));

    // The trace runs on the host's 2000 ms timer and logs a text only when it changed, until the
    // client's core is ready.
    const std::u16string trace = u"inicialização do jogo: ";
    // The full text of the last trace line, and the condition that ends the loop below.
    const std::u16string ready = trace + u"etapa 5 totalPro=40 subPro=1 subProName=scene";
    std::vector<std::pair<double, std::u16string>> traced;
    // Each pass waits for one line more than collected so far and notes the player time at which
    // it was seen. The limit of six lines and the wait of 10 seconds end the test if the ready
    // text never comes.
    while (traced.empty() || traced.back().second != ready) {
        ASSERT_LT(traced.size(), 6u) << dump();
        ASSERT_TRUE(player.runUntil([&] { return linesStarting(trace).size() > traced.size(); }, 10000)) << dump();
        traced.emplace_back(player.timeMs(), linesStarting(trace).back());
    }
    ASSERT_GE(traced.size(), 2u) << dump();
    for (size_t i = 1; i < traced.size(); ++i) {
        // Two lines logged in the same step would be seen at the same time and give 0 here, which
        // the next check refuses.
        const double apart = traced[i].first - traced[i - 1].first;
        EXPECT_GT(apart, 0);
        // Lines may be several ticks apart, because an unchanged text is not logged: 4000 ms
        // passes with a 2000 ms timer, 2500 ms does not.
        EXPECT_EQ(std::fmod(apart, host::DisplayControl::ENFORCE_EVERY_MS), 0) << apart;
        // "etapa N ...": the step only goes up.
        EXPECT_LT(traced[i - 1].second.substr(trace.size() + 6, 1), traced[i].second.substr(trace.size() + 6, 1));
    }
    EXPECT_TRUE(standin::ClientRecord::last().coreReady());

    // The world map: forced to 2D once the class is there, logged once, and forced again on the
    // next frame when the client turns it back.
    const auto versionSwitch = host::SwfFixer::gameDomain->getDefinition(u"kavor.datas.VersionSwitch");
    // The first check covers the value the host has already forced; the test then sets it to true,
    // as the client could, to see it forced again.
    EXPECT_FALSE(versionSwitch->getProperty(u"OUTCITY_3D").toBoolean());
    versionSwitch->setProperty(u"OUTCITY_3D", flash::Value(true));
    const uint64_t frame = player.frameCount();
    // Runs at least one further frame, which is all the host may need to turn the map back to 2D.
    ASSERT_TRUE(player.runUntil([&] { return player.frameCount() > frame; }, 1000));
    EXPECT_FALSE(versionSwitch->getProperty(u"OUTCITY_3D").toBoolean());
    // Still one line after the second correction: the host corrects the value again without
    // logging it again.
    EXPECT_EQ(linesStarting(u"mapa do mundo: terreno em modo 2D").size(), 1u);
}
