// The launcher's road from the host: each real edition movie, started by the host for its platform
// against the stand-in server over TLS, reads its config, sets every setting and reaches the account
// check; an unknown site shows its text; a failed config request ends in the host's log.
#include <gtest/gtest.h>

#include "Loading.h"
#include "com/jostrel/ui/ComponentSetting.h"
#include "edition/Editions.h"
#include "edition/RunningPreloader.h"
#include "flash/core/Player.h"
#include "flash/core/Utf8.h"
#include "flash/display/Loader.h"
#include "flash/display/Stage.h"
#include "flash/filesystem/File.h"
#include "flash/net/HttpEngine.h"
#include "flash/net/SharedObject.h"
#include "gameserver/GameServer.h"
#include "host/Main.h"
#include "host/SwfFixer.h"
#include "standin/app/AppShell.h"
#include "standin/login/LoginEnvironment.h"
#include "standin/login/LoginExtension.h"
#include "support/EditionMovies.h"
#include "support/TestPaths.h"

using com::jostrel::ui::ComponentSetting;
using edition::EditionId;

namespace {

// The editions in the order of the host's platforms: each platform's server runs one of them.
const std::vector<EditionId> kByPlatform = {EditionId::PortugueseA, EditionId::TurkishA,  EditionId::EnglishA,
                                            EditionId::PortugueseB, EditionId::EnglishB,  EditionId::EnglishB2};

std::string text(const ComponentSetting::TextSetting& setting) {
    return setting->isNullish() ? "<null>" : flash::toUtf8(setting->toString());
}

class LauncherRoad : public ::testing::Test {
protected:
    LauncherRoad() {
        flash::filesystem::File::setApplicationRoot(testsupport::editionsRoot());
        flash::filesystem::File::setStorageRoot(storage.path());
        flash::net::SharedObject::forgetAll();
        host::SwfFixer::resetRun();
        standin::LoginEnvironment::reset();
        standin::LoginExtension::registerDesktop();
        standin::LoginEnvironment::instance().account = standin::TestAccount{"ana", "secret"};

        gameserver::ServerConfig config;
        config.tls = true;
        config.account = gameserver::Account{"ana", "secret"};
        for (size_t i = 0; i < kByPlatform.size(); ++i)
            if (auto size = testsupport::editionServerSize(edition::Editions::get(kByPlatform[i]).code))
                config.platforms[i].preloaderSize = *size;
        platforms = config.platforms;
        server = std::make_unique<gameserver::GameServer>(config);
        server->start();
        flash::net::HttpEngine::setExtraCertificateAuthority(server->certificateAuthorityFile());
        for (size_t i = 0; i < platforms.size(); ++i)
            host::Main::PLATFORMS[i].address = flash::fromUtf8(server->loginPageAddress(platforms[i].id));
    }
    ~LauncherRoad() override {
        server->stop();
        flash::net::HttpEngine::setExtraCertificateAuthority("");
        standin::LoginEnvironment::reset();
        standin::LoginExtension::unregisterDesktop();
        host::SwfFixer::resetRun();
        edition::RunningPreloader::start(edition::Editions::base());
    }
    std::shared_ptr<host::Main> main() const { return std::dynamic_pointer_cast<host::Main>(shell.host()); }
    std::shared_ptr<Loading> launcher() const {
        auto m = main();
        return m && m->loader() ? std::dynamic_pointer_cast<Loading>(m->loader()->content()) : nullptr;
    }
    // Starts the app, picks the platform and runs until its launcher stands there.
    bool play(size_t platform, Loading::Road road) {
        standin::LoginEnvironment::instance().listAnswers = {static_cast<int>(platform)};
        if (!started_) {
            // The first start opens the picker by itself.
            if (!shell.start()) return false;
            started_ = true;
        } else {
            main()->showPlatformPicker();
        }
        return player.runUntil(
            [&] { return launcher() && launcher()->road() == road && edition::current().id == kByPlatform[platform]; }, 30000);
    }
    std::vector<std::u16string> uncaughtLines() const {
        std::vector<std::u16string> out;
        for (const auto& l : main()->lines().lines())
            if (l.find(u"erro não tratado: ") != std::u16string::npos) out.push_back(l);
        return out;
    }
    std::string dump() const {
        std::string out;
        if (main())
            for (const auto& l : main()->lines().lines()) out += flash::toUtf8(l) + "\n";
        return out;
    }

    testsupport::TempDir storage;
    flash::Player player;
    standin::AppShell shell{player};
    std::vector<gameserver::Platform> platforms;
    std::unique_ptr<gameserver::GameServer> server;
    bool started_ = false;
};

}  // namespace

TEST_F(LauncherRoad, EachEditionReadsItsConfigOverTlsAndReachesTheAccountCheck) {
    ASSERT_FALSE(testsupport::editionsRoot().empty());
    for (size_t i = 0; i < kByPlatform.size(); ++i) {
        const auto& p = platforms[i];
        const std::string label = flash::toUtf8(edition::Editions::get(kByPlatform[i]).code) + " on " + p.id;
        server->clearRequests();
        ASSERT_TRUE(play(i, Loading::Road::AccountCheck)) << label << "\n" << dump();
        const std::string tls = server->tlsOrigin();
        EXPECT_EQ(text(ComponentSetting::REQUEST_PATH), tls + "/" + p.id + "/s1/service/") << label;
        EXPECT_EQ(text(ComponentSetting::RESOURCE_PATH), tls + "/" + p.id + "/s1/res/") << label;
        EXPECT_EQ(text(ComponentSetting::TEMPLATE_PATH), tls + "/" + p.id + "/s1/template/") << label;
        EXPECT_EQ(text(ComponentSetting::LANGUAGE), p.language) << label;
        EXPECT_EQ(text(ComponentSetting::SITE), p.site) << label;
        EXPECT_EQ(text(ComponentSetting::CLIENT_BASE), tls + "/" + p.id + "/s1/") << label;
        EXPECT_TRUE(*ComponentSetting::ISFROMHTTPS) << label;
        EXPECT_EQ(flash::toUtf8(launcher()->flashSite()), tls + "/" + p.id + "/") << label;
        EXPECT_TRUE(launcher()->userInfo()->findDynamic(u"RSAkey")) << label;
        // The config came over TLS with its fresh rnd.
        const auto requests = server->requests().of("/" + p.id + "/s1/config.xml");
        ASSERT_EQ(requests.size(), 1u) << label;
        EXPECT_TRUE(requests[0].tls) << label;
        EXPECT_TRUE(requests[0].field("rnd")) << label;
        EXPECT_TRUE(uncaughtLines().empty()) << label << "\n" << dump();
    }
}

TEST_F(LauncherRoad, AnUnknownSiteShowsItsTextAndAFailedConfigEndsInTheHostsLog) {
    gameserver::ConfigSwitches noSite;
    noSite.siteNode = false;
    server->setConfigSwitches(platforms[1].id, noSite);
    ASSERT_TRUE(play(1, Loading::Road::MissingSite)) << dump();
    EXPECT_EQ(launcher()->tip()->text(),
              u"Hedef bulunamadı：" + flash::fromUtf8(platforms[1].site) + u"，3 sn sonra giriş sayfasına yönlendirileceksiniz");
    // What the player sees: the text over the host's screen.
    auto stage = flash::display::Stage::current();
    stage->attachSurface(stage->stageWidth(), stage->stageHeight());
    stage->screenshot((testsupport::outputDir("e2e") / "missing-site.png").string());
    stage->detachSurface();

    server->setFault("/" + platforms[4].id + "/s1/config.xml", gameserver::Fault::withStatus(404));
    EXPECT_FALSE(play(4, Loading::Road::AccountCheck));
    ASSERT_FALSE(uncaughtLines().empty()) << dump();
    const std::u16string line = uncaughtLines().front();
    EXPECT_NE(line.find(u"erro não tratado: ioError #2032: Error #2032: Stream Error. URL: " +
                        flash::fromUtf8(server->tlsOrigin() + "/" + platforms[4].id + "/s1/config.xml?rnd=")),
              std::u16string::npos)
        << flash::toUtf8(line);
    ASSERT_TRUE(launcher());
    EXPECT_EQ(launcher()->road(), Loading::Road::ConfigRequested);
    EXPECT_EQ(edition::current().id, EditionId::EnglishB);
}
