// The launcher's road from the host: each real edition movie, started by the host for its platform
// against the stand-in server over TLS, reads its config, sets every setting and reaches the account
// check; an unknown site shows its text; a failed config request ends in the host's log.
#include <gtest/gtest.h>

#include "Loading.h"
#include "com/jostrel/ui/ComponentSetting.h"
#include "e2e/HostLaunchFixture.h"
#include "edition/Editions.h"
#include "edition/RunningPreloader.h"
#include "flash/core/Utf8.h"
#include "support/EditionMovies.h"

using com::jostrel::ui::ComponentSetting;
using edition::EditionId;

namespace {

std::string text(const ComponentSetting::TextSetting& setting) {
    return setting->isNullish() ? "<null>" : flash::toUtf8(setting->toString());
}

using LauncherRoad = e2etest::HostLaunchFixture;
using e2etest::kByPlatform;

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
    screenshot("missing-site.png");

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
