// The launcher's start-up: the real edition movies loaded with movie parameters against the
// stand-in server, up to the account check or the missing-site path and its return step.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>

#include "com/jostrel/loader/DisplayLoader.h"
#include "com/jostrel/loader/LoaderSavingManager.h"
#include "com/jostrel/ui/ComponentSetting.h"
#include "com/jostrel/utils/ClassUtils.h"
#include "edition/Editions.h"
#include "edition/RunningPreloader.h"
#include "flash/core/ClassInfo.h"
#include "flash/core/NativeLibrary.h"
#include "flash/core/Utf8.h"
#include "flash/crypto/Md5.h"
#include "flash/crypto/RsaPublicKey.h"
#include "flash/display/BitmapData.h"
#include "flash/display/Loader.h"
#include "flash/display/LoaderInfo.h"
#include "flash/events/UncaughtErrorEvent.h"
#include "flash/system/ApplicationDomain.h"
#include "flash/system/LoaderContext.h"
#include "flash/utils/ByteArray.h"
#include "flash/display/MovieClip.h"
#include "flash/display/Stage.h"
#include "flash/external/ExternalInterface.h"
#include "flash/net/navigateToURL.h"
#include "flash/system/Capabilities.h"
#include "flash/text/TextField.h"
#include "flash/tween/TweenPlugin.h"
#include "flash/xml/XMLList.h"
#include "loading/MaxLoading.h"
#include "manager/DesktopManager.h"
#include "preloader/LaunchFixture.h"

using com::jostrel::ui::ComponentSetting;
using edition::EditionId;
using flash::Value;
using gameserver::ConfigSwitches;
using launchtest::LaunchFixture;
using launchtest::Params;
using Road = Loading::Road;

namespace {

// A reference and not a copy: the list is filled in another translation unit, and a copy made here
// during static initialization could be taken before that.
const std::vector<EditionId>& kAll = launchtest::kAllEditions;
using launchtest::nameOf;
using launchtest::with;

// An unset setting gives "<null>", so a failed comparison tells it from one that was set to empty
// text.
std::string text(const ComponentSetting::TextSetting& setting) {
    return setting->isNullish() ? "<null>" : flash::toUtf8(setting->toString());
}


// These helpers read the launcher's record without testing for a launcher, so they may be called
// only once a wait such as runTo has succeeded.
class LoadingStart : public LaunchFixture {
protected:
    // The address the config names on this server, as the https rewrite leaves it.
    std::string rewritten(const std::string& path) const { return "https://127.0.0.1:" + std::to_string(server.port()) + path; }
    std::u16string recordText(const char16_t* field) const {
        // "<absent>" keeps a field that was never set apart from one that holds empty text or
        // null.
        const Value* v = launcher()->userInfo()->findDynamic(field);
        return v ? v->toString() : u"<absent>";
    }
    std::vector<std::u16string> recordFields() const {
        std::vector<std::u16string> out;
        // The names come in the order the record lists them, and the test of the user record
        // compares that order too.
        for (const auto& [name, value] : launcher()->userInfo()->dynamicProperties()) out.push_back(name);
        return out;
    }
    // What one encryption with the record's key opens to under a private key of the server.
    std::optional<std::string> openedBy(const gameserver::RsaKeyPair& pair) const {
        // The field must exist by now, as the pointer is used without a test, so the road has to
        // have passed the config. A value of another class gives no result.
        const auto key = launcher()->userInfo()->findDynamic(u"RSAkey")->as<flash::crypto::RsaPublicKey>();
        if (!key) return std::nullopt;
        // Any text would do; the tests just compare what comes back with these same characters.
        const std::string message = "ana|k3y|123|0";
        const auto sealed = key->encrypt(std::span(reinterpret_cast<const uint8_t*>(message.data()), message.size()));
        // Sealed with the launcher's public key and opened with the server's private one, so the
        // text returns only if both halves belong together.
        return pair.decrypt(std::string(sealed.begin(), sealed.end()));
    }
};

}  // namespace

// Starts each edition with one changed parameter and looks at what the launcher, the desktop
// manager and the settings make of it.
TEST_F(LoadingStart, TheHttpLogintypeAndConfigParametersPerEdition) {
    struct Case {
        EditionId edition;
        Params changes;
        bool https;
        std::u16string loginType;  // the launcher's, after validation
        int32_t desktopType;
        std::string loginTypeSetting;
    };
    // The http test is exact, so "HTTPS:" counts as plain. In PortugueseA a login type of 0 or 5
    // falls back to "1", 3 is kept, and 2 and 4 also become the desktop type. EnglishA leaves the
    // launcher at "1" but puts the raw "7" in the setting, and the two lineage B English editions
    // show no effect at all.
    const std::vector<Case> cases = {
        {EditionId::PortugueseA, {{u"http", u"https:"}}, true, u"1", 0, "1"},
        {EditionId::PortugueseA, {{u"http", u"HTTPS:"}}, false, u"1", 0, "1"},
        {EditionId::PortugueseA, {{u"http", u"http:"}}, false, u"1", 0, "1"},
        {EditionId::PortugueseA, {{u"http", u"<unset>"}}, false, u"1", 0, "1"},
        {EditionId::PortugueseA, {{u"logintype", u"5"}}, true, u"1", 0, "1"},
        {EditionId::PortugueseA, {{u"logintype", u"0"}}, true, u"1", 0, "1"},
        {EditionId::PortugueseA, {{u"logintype", u"3"}}, true, u"3", 0, "1"},
        {EditionId::PortugueseA, {{u"logintype", u"4"}}, true, u"4", 4, "1"},
        {EditionId::PortugueseA, {{u"logintype", u"2"}}, true, u"2", 2, "1"},
        {EditionId::TurkishA, {{u"logintype", u"4"}}, true, u"4", 4, "1"},
        {EditionId::TurkishA, {{u"logintype", u"2"}}, true, u"2", 2, "1"},
        {EditionId::PortugueseB, {{u"logintype", u"4"}}, true, u"4", 4, "1"},
        {EditionId::EnglishA, {{u"logintype", u"7"}}, true, u"1", 0, "7"},  // unvalidated, no desktop type
        {EditionId::EnglishB, {{u"logintype", u"4"}}, true, u"1", 0, "1"},  // not read at all
        {EditionId::EnglishB2, {{u"logintype", u"2"}}, true, u"1", 0, "1"},
    };
    for (const auto& c : cases) {
        // The label is made from the first change, so each case needs at least one entry there.
        const std::string label = nameOf(c.edition) + " " + flash::toUtf8(c.changes.begin()->first + u"=" + c.changes.begin()->second);
        ASSERT_TRUE(start(c.edition, with(pageParams(), c.changes))) << label;
        ASSERT_TRUE(runTo(Road::AccountCheck)) << label;
        EXPECT_EQ(*ComponentSetting::ISFROMHTTPS, c.https) << label;
        EXPECT_EQ(launcher()->loginType(), c.loginType) << label;
        EXPECT_EQ(manager::DesktopManager::Instance()->desktopType(), c.desktopType) << label;
        EXPECT_EQ(text(ComponentSetting::LOGIN_TYPE), c.loginTypeSetting) << label;
    }
}

// Three starts: a config parameter too short to be used, one that has a query already, and a plain
// one. The server's request list then shows what was really sent.
TEST_F(LoadingStart, AOneCharacterConfigIsIgnoredAndItsQueryGetsTheRndJoined) {
    ASSERT_TRUE(start(EditionId::PortugueseA, with(pageParams(), {{u"config", u"x"}})));
    // Waits just for the request to go out, since "config.xml" alone is not this server's address
    // and no config is expected back.
    ASSERT_TRUE(runTo(Road::ConfigRequested));
    EXPECT_EQ(launcher()->configURL(), u"config.xml");

    const std::u16string withQuery = configAddress() + u"?v=3";
    ASSERT_TRUE(start(EditionId::PortugueseA, with(pageParams(), {{u"config", withQuery}})));
    ASSERT_TRUE(runTo(Road::AccountCheck));
    // The launcher keeps the address as it was given; the random number is joined to the request
    // alone.
    EXPECT_EQ(launcher()->configURL(), withQuery);
    ASSERT_TRUE(start(EditionId::PortugueseA, pageParams()));
    ASSERT_TRUE(runTo(Road::AccountCheck));
    const auto requests = server.requests().of("/br/s1/config.xml");
    // Two requests for three starts: the first start asked for a different address and must not
    // appear here.
    ASSERT_EQ(requests.size(), 2u);
    // An existing query is continued with "&", as in "v=3&rnd=0.5", while a bare address gets
    // "rnd=0.5" alone. The second alternative allows for a random number of exactly 0.
    EXPECT_TRUE(std::regex_match(requests[0].query, std::regex(R"(v=3&rnd=0\.\d+|v=3&rnd=0)"))) << requests[0].query;
    EXPECT_TRUE(std::regex_match(requests[1].query, std::regex(R"(rnd=0\.\d+|rnd=0)"))) << requests[1].query;
}

// Compares the names of the record's fields, their order and some of their values for each
// edition.
TEST_F(LoadingStart, TheUserRecordPerEditionWithItsTempPasswordAndKey) {
    struct Case {
        EditionId edition;
        Params changes;
        // Left empty where a case is about values alone; the order is then not compared.
        std::vector<std::u16string> fields;
        std::map<std::u16string, std::u16string> values;
    };
    // All four parameters go to several editions, so a field that an edition does not read would
    // show up as an extra name in its record.
    const Params extra = {{u"custom", u"fb"}, {u"playfb", u"pf"}, {u"steam", u"1"}, {u"sid", u"s9"}};
    // The order in which the start-up sets the fields common to all editions. The others slip
    // theirs in: custom follows p2, playfb follows site, and sid follows rid.
    const std::vector<std::u16string> base = {u"site", u"user", u"password", u"userId", u"p2", u"rid", u"tempPassword", u"key"};
    // The Turkish custom field has three outcomes: "fb" gives "true", any other text such as "FB"
    // gives "false", and a missing parameter gives empty text. In EnglishB2 a missing user or sid
    // likewise becomes empty text and not an absent field.
    const std::vector<Case> cases = {
        {EditionId::PortugueseA, extra, base, {{u"site", u"br"}, {u"user", u"ana"}, {u"password", u"k3y"}, {u"p2", u"1"}}},
        {EditionId::PortugueseB, extra, base, {{u"rid", u"0"}, {u"userId", u"0"}}},
        {EditionId::TurkishA, extra,
         {u"site", u"user", u"password", u"userId", u"p2", u"custom", u"rid", u"tempPassword", u"key"},
         {{u"custom", u"true"}}},
        {EditionId::TurkishA, {{u"custom", u"FB"}}, {}, {{u"custom", u"false"}}},  // the test is exact
        {EditionId::TurkishA, {}, {}, {{u"custom", u""}}},
        {EditionId::EnglishA, extra,
         {u"site", u"playfb", u"user", u"password", u"userId", u"p2", u"rid", u"tempPassword", u"key"},
         {{u"playfb", u"pf"}}},
        {EditionId::EnglishB, extra,
         {u"site", u"playfb", u"user", u"password", u"userId", u"p2", u"rid", u"sid", u"tempPassword", u"key"},
         {{u"playfb", u"pf"}, {u"sid", u"s9"}}},
        {EditionId::EnglishB2, {{u"playfb", u"pf"}, {u"user", u"<unset>"}}, {}, {{u"user", u""}, {u"sid", u""}}},
    };
    // A whole number from 0 to 9999999, written without leading zeros.
    const std::regex digits(R"(0|[1-9]\d{0,6})");
    const std::regex hex(R"([0-9a-f]{32})");
    for (const auto& c : cases) {
        const std::string label = nameOf(c.edition);
        ASSERT_TRUE(start(c.edition, with(pageParams(), c.changes))) << label;
        ASSERT_TRUE(runTo(Road::AccountCheck)) << label;
        auto fields = recordFields();
        ASSERT_FALSE(fields.empty());
        EXPECT_EQ(fields.back(), u"RSAkey") << label;  // set from the config, after the start-up's fields
        // Taken off so that the rest can be compared with the start-up's own list of fields.
        fields.pop_back();
        if (!c.fields.empty()) {
            EXPECT_EQ(fields, c.fields) << label;
        }
        for (const auto& [field, value] : c.values) EXPECT_EQ(recordText(field.c_str()), value) << label << " " << flash::toUtf8(field);
        // The other tests of values compare text, which would not tell the number 0 from the text
        // "0".
        EXPECT_TRUE(launcher()->userInfo()->findDynamic(u"userId")->isNumber()) << label;
        const std::string temp = flash::toUtf8(recordText(u"tempPassword"));
        EXPECT_TRUE(std::regex_match(temp, digits)) << temp;
        const std::string key = flash::toUtf8(recordText(u"key"));
        EXPECT_TRUE(std::regex_match(key, hex)) << key;
        // The key is the MD5 of the temporary password's decimal text: for a password of 42 it
        // would be the hash of the two characters "42".
        EXPECT_EQ(flash::fromUtf8(key), flash::crypto::Md5::hexOfText(flash::fromUtf8(temp)));
    }
}

// One start per edition with the usual parameters, which ask for https, so the addresses taken
// from the config must come out rewritten.
TEST_F(LoadingStart, EverySettingFromTheConfigPerEdition) {
    for (EditionId id : kAll) {
        const std::string label = nameOf(id);
        // Active plugins are shared by the whole process. Without this a motion blur switched on
        // by one edition would still be on when the next one, which may not use it, is checked.
        flash::tween::TweenPlugin::deactivateAll();
        // A fresh page for each edition, so the count of five calls below covers this start alone.
        auto page = attachPage();
        ASSERT_TRUE(start(id, pageParams())) << label;
        ASSERT_TRUE(runTo(Road::AccountCheck)) << label << " " << (uncaught.empty() ? "" : uncaught.back());
        EXPECT_TRUE(uncaught.empty()) << label;

        EXPECT_EQ(text(ComponentSetting::REQUEST_PATH), rewritten("/br/s1/service/")) << label;
        EXPECT_EQ(flash::toUtf8(launcher()->requestPath()), rewritten("/br/s1/service/")) << label;
        EXPECT_EQ(text(ComponentSetting::TEMPLATE_PATH), rewritten("/br/s1/template/")) << label;
        EXPECT_EQ(text(ComponentSetting::VERTION_PATH), rewritten("/br/s1/template/version.xml")) << label;
        EXPECT_EQ(text(ComponentSetting::RESOURCE_PATH), rewritten("/br/s1/res/")) << label;
        EXPECT_EQ(text(ComponentSetting::BACKUP_RESOURCE_PATH), "https://127.0.0.1/br/s1/res/") << label;  // port 8080 gone
        EXPECT_EQ(text(ComponentSetting::LANGUAGE), "pt") << label;
        EXPECT_EQ(text(ComponentSetting::SITE), "br") << label;
        // Keeps its plain address, unlike the paths above: it is the page's base parameter and
        // does not pass through the config's rewriting.
        EXPECT_EQ(text(ComponentSetting::CLIENT_BASE), server.gameDirectoryAddress("br")) << label;
        EXPECT_EQ(flash::toUtf8(launcher()->flashSite()), rewritten("/br/")) << label;
        const double rnd = *ComponentSetting::LOGIN_RND;
        // At least 0, below 10000 and with a fraction. A setting that was never filled is NaN and
        // fails the comparisons as well.
        EXPECT_TRUE(rnd >= 0 && rnd < 10000 && rnd != std::floor(rnd)) << label << " " << rnd;
        EXPECT_FALSE(com::jostrel::loader::DisplayLoader::isDebug()) << label;
        EXPECT_TRUE(*loading::MaxLoading::loadingSusliks) << label;
        EXPECT_EQ(*loading::MaxLoading::showNetTips, id == EditionId::PortugueseA) << label;
        EXPECT_EQ(flash::tween::TweenPlugin::isActive(flash::tween::Plugin::MotionBlur), edition::lineageA()) << label;

        // The module domain is the preloader's own, and class lookups look there.
        const auto context = com::jostrel::loader::DisplayLoader::Context();
        ASSERT_TRUE(context) << label;
        EXPECT_TRUE(context->allowCodeImport) << label;
        EXPECT_FALSE(context->checkPolicyFile) << label;
        // The domain that start() made for this movie, so modules loaded later share the
        // preloader's classes.
        EXPECT_EQ(context->applicationDomain, loader->contentLoaderInfo()->applicationDomain()) << label;
        EXPECT_EQ(com::jostrel::utils::ClassUtils::uiSourceDomain(), context->applicationDomain) << label;
        // Shows that the key in the config was read whole: a text sealed with it opens under the
        // server's private key.
        EXPECT_EQ(openedBy(server.siteKey()), "ana|k3y|123|0") << label;

        // The root's own attribute stays; UPLOAD_PATH and below keep theirs where the edition says so.
        const auto config = launcher()->config();
        const std::string plain = "http://127.0.0.1:" + std::to_string(server.port());
        EXPECT_EQ(flash::toUtf8(config->parent()->attribute(u"root")), plain + "/br/s1/") << label;
        const auto upload = config->elements(u"UPLOAD_PATH");
        // Belongs to the running edition, so it is read after the start. An empty path given to
        // rewritten() leaves scheme, host and port, which stand in the place of the plain prefix.
        const bool kept = edition::launcher().uploadPathKept;
        EXPECT_EQ(flash::toUtf8(upload->attribute(u"value")), (kept ? plain : rewritten("")) + "/br/upload/") << label;
        // The nested element follows its parent: both are kept or both are rewritten.
        EXPECT_EQ(flash::toUtf8(upload->at(0)->elements(u"UPLOAD_SERVER")->attribute(u"value")),
                  (kept ? plain : rewritten("")) + "/br/upload/server/")
            << label;

        // The page hears the start-up's calls in order, the site's title and the config's version.
        EXPECT_EQ(page->functions(), (std::vector<std::u16string>{u"isSafeFlash", u"setSelfAdapting", u"IsDesktop",
                                                                  u"SetTitleText", u"SetVerText"}))
            << label;
        // Stops here if calls are missing, as the next lines reach for the fourth and the fifth by
        // index.
        ASSERT_EQ(page->calls().size(), 5u);
        EXPECT_EQ(page->calls()[3].args, std::vector<std::u16string>{u"Vandrel br"}) << label;
        EXPECT_EQ(page->calls()[4].args, std::vector<std::u16string>{u"1.0.17"}) << label;
    }
}

// Crosses three values of the parameter with editions that read it and one that does not. Both
// conditions must hold before the setting and the return page change.
TEST_F(LoadingStart, SteamIsOnlyTheTextOneAndThenTheSteamSiteIsTheReturnPage) {
    for (const auto& [value, on] : std::vector<std::pair<std::u16string, bool>>{{u"1", true}, {u"true", false}, {u"<unset>", false}}) {
        for (EditionId id : {EditionId::EnglishB, EditionId::EnglishB2, EditionId::PortugueseA}) {
            const std::string label = nameOf(id) + " steam=" + flash::toUtf8(value);
            ASSERT_TRUE(start(id, with(pageParams(), {{u"steam", value}}))) << label;
            ASSERT_TRUE(runTo(Road::AccountCheck)) << label;
            // With steam "1" an edition that reads it gets "/br/steam" as its return page; in all
            // other combinations it stays "/br/".
            const bool expected = on && edition::launcher().readsSteam;
            EXPECT_EQ(*ComponentSetting::STEAM, expected) << label;
            EXPECT_EQ(flash::toUtf8(launcher()->flashSite()), rewritten(expected ? "/br/steam" : "/br/")) << label;
        }
    }
}

// In all three cases the answer arrives but cannot be used, so an error is raised, the road stays
// where it was and no config is kept.
TEST_F(LoadingStart, AConfigWithoutItsConfigElementOrNotWellFormedEndsTheRoadUncaught) {
    struct Case {
        const char* what;
        ConfigSwitches switches;
        std::string error;
    };
    ConfigSwitches noConfig, rootOnly, cut;
    noConfig.configElement = false;
    rootOnly.rootIsConfig = true;
    cut.wellFormed = false;
    // The root does not count as the config element even if it bears that name, so this case ends
    // with the same message as a config that has none.
    const std::string failed = "SELECTLIST_LOAD_ERROR #0: Load config file fail! Please try again later!";
    for (const auto& c : std::vector<Case>{{"no config element", noConfig, failed},
                                          {"the root is the only config", rootOnly, failed},
                                          {"not well-formed", cut, "TypeError"}}) {
        server.setConfigSwitches("br", c.switches);
        uncaught.clear();
        ASSERT_TRUE(start(EditionId::PortugueseA, pageParams())) << c.what;
        // Waits for the error and not for a step of the road, because the road does not move in
        // these cases.
        ASSERT_TRUE(player.runUntil([&] { return !uncaught.empty(); }, 10000)) << c.what;
        // rfind with position 0 looks for the text at the very start, so the rest of the message
        // is left open.
        EXPECT_EQ(uncaught.front().rfind(c.error, 0), 0u) << c.what << ": " << uncaught.front();
        EXPECT_EQ(launcher()->road(), Road::ConfigRequested) << c.what;
        EXPECT_EQ(launcher()->config(), nullptr) << c.what;
        // The tip field is placed already, empty.
        EXPECT_EQ(launcher()->tip()->parent(), launcher().get()) << c.what;
        EXPECT_EQ(launcher()->tip()->text(), u"") << c.what;
        // Still NaN, so the random number is not drawn before the config has been accepted.
        EXPECT_TRUE(std::isnan(*ComponentSetting::LOGIN_RND)) << c.what;
    }
}

// Here the request itself fails, so the error is the runtime's own, and unlike with an unusable
// config the tip has not been put on display.
TEST_F(LoadingStart, AFailedConfigRequestReachesTheMoviesUncaughtErrors) {
    server.setFault("/br/s1/config.xml", gameserver::Fault::withStatus(404));
    ASSERT_TRUE(start(EditionId::EnglishB, pageParams()));
    ASSERT_TRUE(player.runUntil([&] { return !uncaught.empty(); }, 10000));
    EXPECT_EQ(uncaught.front().rfind("ioError #2032: Error #2032", 0), 0u) << uncaught.front();
    EXPECT_EQ(launcher()->road(), Road::ConfigRequested);
    EXPECT_EQ(launcher()->tip()->parent(), nullptr);  // nothing is shown
}

// Runs each case twice, without and with a hosting page, and looks just before and just after the
// delay at what was called and opened.
TEST_F(LoadingStart, AMissingSiteShowsItsTextAndRunsTheReturnStepAfter3000Ms) {
    struct Case {
        EditionId edition;
        std::u16string site;
        bool keyless;  // the site's node is there but gives no usable key: the same path, with a return page
        std::u16string text;
        std::vector<std::u16string> pageCalls;  // at the return step, with a page
        std::string window;                     // where the return page opens; "" for none
    };
    const std::u16string pt = u" Retorno à página de login em 3 segundos";
    const std::u16string en = u" ,Redirecting to login screen in 3 seconds...";
    // Which sites interrupt differs by edition: "velapt" leads to callInterruption in PortugueseA
    // but to setAllowLeave in EnglishA. A window is expected just where the site's node exists
    // without a usable key, and whether it is "_self" or "_top" depends on the edition too.
    const std::vector<Case> cases = {
        {EditionId::PortugueseA, u"xx", false, u"Site não encontrado:xx" + pt, {u"setAllowLeave"}, ""},
        {EditionId::PortugueseA, u"", false, u"Site não encontrado:" + pt, {u"setAllowLeave"}, ""},
        {EditionId::PortugueseA, u"velapt", false, u"Site não encontrado:velapt" + pt, {u"callInterruption"}, ""},
        {EditionId::PortugueseA, u"sept", false, u"Site não encontrado:sept" + pt, {u"callInterruption"}, ""},
        {EditionId::PortugueseA, u"br", true, u"Site não encontrado:br" + pt, {u"setAllowLeave"}, "_self"},
        {EditionId::TurkishA, u"turkey2", false,
         u"Hedef bulunamadı：turkey2，3 sn sonra giriş sayfasına yönlendirileceksiniz", {u"callInterruption"}, ""},
        {EditionId::TurkishA, u"br", true, u"Hedef bulunamadı：br，3 sn sonra giriş sayfasına yönlendirileceksiniz",
         {u"setAllowLeave"}, "_self"},
        {EditionId::EnglishA, u"velapt", false, u"Unable to find site:velapt" + en, {u"setAllowLeave"}, ""},
        {EditionId::EnglishA, u"br", true, u"Unable to find site:br" + en, {u"setAllowLeave"}, "_top"},
        {EditionId::PortugueseB, u"pt", false, u"Site não encontrado:pt" + pt, {u"setAllowLeave"}, ""},
        {EditionId::PortugueseB, u"br", true, u"Site não encontrado:br" + pt, {u"setAllowLeave"}, "_self"},
        {EditionId::EnglishB, u"br", true, u"Unable to find site:br" + en, {u"setAllowLeave"}, "_top"},
        {EditionId::EnglishB2, u"zz", false, u"Unable to find site:zz" + en, {u"setAllowLeave"}, ""},
    };
    for (bool withPage : {false, true}) {
        for (const auto& c : cases) {
            const std::string label = nameOf(c.edition) + " " + flash::toUtf8(c.site) + (withPage ? " page" : "");
            ConfigSwitches switches;
            // Set anew for each case, so a missing key does not carry over into the next one.
            switches.siteKey = !c.keyless;
            server.setConfigSwitches("br", switches);
            // The list is shared by the whole process and would still hold the page opened by the
            // case before.
            flash::net::clearNavigations();
            auto page = withPage ? attachPage() : nullptr;
            if (!withPage) flash::external::ExternalInterface::setPage(nullptr);
            // An empty site in the table stands for a page that does not send the parameter at
            // all.
            ASSERT_TRUE(start(c.edition, with(pageParams(), {{u"site", c.site.empty() ? u"<unset>" : c.site}}))) << label;
            ASSERT_TRUE(runTo(Road::MissingSite)) << label;
            EXPECT_EQ(launcher()->tip()->text(), c.text) << label;
            EXPECT_EQ(launcher()->tip()->parent(), launcher().get()) << label;
            EXPECT_EQ(launcher()->userInfo()->findDynamic(u"RSAkey"), nullptr) << label;
            // The start-up has already called the page several times. This count marks where the
            // calls of the return step begin.
            const size_t before = page ? page->calls().size() : 0;
            // Stops 50 ms short of the delay, and the next advance goes 50 ms beyond it: nothing
            // may have happened at 2950 ms, all of it must have by 3050 ms.
            player.advance(Loading::RETURN_DELAY_MS - 50);
            EXPECT_TRUE(flash::net::navigations().empty()) << label;
            if (page) {
                EXPECT_EQ(page->calls().size(), before) << label;
            }
            player.advance(100);
            if (page) {
                const auto functions = page->functions();
                const std::vector<std::u16string> after(functions.begin() + static_cast<long>(before), functions.end());
                EXPECT_EQ(after, c.pageCalls) << label;
                if (c.pageCalls == std::vector<std::u16string>{u"callInterruption"}) {
                    // The page is told the user and the site that was not found, in that order.
                    EXPECT_EQ(page->calls().back().args, (std::vector<std::u16string>{u"ana", c.site})) << label;
                }
            }
            // Without a page only the return page opens; a leave site's step is the page call alone.
            const bool opens = !c.window.empty() && c.pageCalls.front() != u"callInterruption";
            ASSERT_EQ(flash::net::navigations().size(), opens ? 1u : 0u) << label;
            if (opens) {
                // The return page comes from the site's node in the config and has been through
                // the https rewriting.
                EXPECT_EQ(flash::toUtf8(flash::net::navigations()[0].url), rewritten("/br/")) << label;
                EXPECT_EQ(flash::toUtf8(flash::net::navigations()[0].window), c.window) << label;
            }
            // Twice the delay again, so a timer that repeated would have opened a second page by
            // now.
            player.advance(Loading::RETURN_DELAY_MS * 2);  // once
            EXPECT_EQ(flash::net::navigations().size(), opens ? 1u : 0u) << label;
        }
    }
}

// The config lists the site twice with different keys. Opening the sealed text with each private
// key tells which of the two public keys was taken.
TEST_F(LoadingStart, TheFirstOfTwoNodesOfTheSiteGivesTheKey) {
    ConfigSwitches twice;
    twice.secondSiteNode = true;
    server.setConfigSwitches("br", twice);
    ASSERT_TRUE(start(EditionId::PortugueseA, pageParams()));
    ASSERT_TRUE(runTo(Road::AccountCheck));
    EXPECT_EQ(openedBy(server.siteKey()), "ana|k3y|123|0");
    // The second key must give nothing at all, not even garbled text.
    EXPECT_EQ(openedBy(server.otherSiteKey()), std::nullopt);
}

// A site that does not exist puts the tip on display, which gives a text field to measure.
TEST_F(LoadingStart, TheTipStaysCentredOnTheStage) {
    ASSERT_TRUE(start(EditionId::PortugueseA, with(pageParams(), {{u"site", u"nowhere"}})));
    ASSERT_TRUE(runTo(Road::MissingSite));
    const auto tip = launcher()->tip();
    // Half of 1000 x 600 is 500, 300, with one pixel allowed for rounding. After the change to
    // 1400 x 900 the middle must be at 700, 450.
    EXPECT_NEAR(tip->x() + tip->width() / 2, 500, 1);
    EXPECT_NEAR(tip->y() + tip->height() / 2, 300, 1);
    flash::display::Stage::current()->setSurfaceSize(1400, 900);
    // The new size is acted on while the loop turns, so the position is read only after some time
    // has passed.
    player.advance(100);
    EXPECT_NEAR(tip->x() + tip->width() / 2, 700, 1);
    EXPECT_NEAR(tip->y() + tip->height() / 2, 450, 1);
    // The field ignores the mouse, so it does not take clicks meant for what lies under it.
    EXPECT_FALSE(tip->mouseEnabled());
}

// Covers both ways in which a launcher loses its place, being unloaded and being replaced while
// still loaded. In neither case may its waiting timer or request change anything afterwards.
TEST_F(LoadingStart, AnOldLauncherNeverActsOnceItsMovieIsUnloadedOrANewOneStarts) {
    // Unloaded while it waits for its return step: the step never comes, the statics are back and
    // its layers have left the stage.
    auto page = attachPage();
    const auto stage = flash::display::Stage::current();
    // The stage is shared by the whole process, so the layers are counted from the number found
    // here.
    const int32_t children = stage->numChildren();
    ASSERT_TRUE(start(EditionId::PortugueseA, with(pageParams(), {{u"site", u"nowhere"}})));
    ASSERT_TRUE(runTo(Road::MissingSite));
    EXPECT_EQ(stage->numChildren(), children + 1 + 3);  // the movie's loader and three stage layers
    // Holds on to the launcher so that its road can still be looked at after the movie is
    // unloaded.
    auto old = launcher();
    const size_t calls = page->calls().size();
    loader->unloadAndStop();
    EXPECT_EQ(old->road(), Road::Stopped);
    // The three layers are gone, while the loader itself stays on the stage, since unloading does
    // not remove it.
    EXPECT_EQ(stage->numChildren(), children + 1);
    EXPECT_TRUE(ComponentSetting::REQUEST_PATH->isNullish());
    EXPECT_FALSE(*loading::MaxLoading::loadingSusliks);
    EXPECT_EQ(com::jostrel::loader::DisplayLoader::Context(), nullptr);
    // Well past the moment at which the return step would have come.
    player.advance(Loading::RETURN_DELAY_MS * 2);
    EXPECT_EQ(page->calls().size(), calls);

    // A config reply that arrives after a newer launcher started is not taken.
    server.setFault("/br/s1/config.xml", gameserver::Fault::delayed(std::chrono::milliseconds(300)));
    ASSERT_TRUE(start(EditionId::PortugueseA, pageParams()));
    ASSERT_TRUE(runTo(Road::ConfigRequested));
    auto first = launcher();
    auto keep = loader;
    // With the member empty, start() has nothing to unload and takes its plain way.
    loader = nullptr;  // the first movie stays loaded, as a host that forgot to unload it
    ASSERT_TRUE(start(EditionId::EnglishA, pageParams("es")));
    ASSERT_TRUE(runTo(Road::AccountCheck));
    EXPECT_EQ(first->road(), Road::Stopped);
    EXPECT_EQ(stage->numChildren(), children + 2 + 3);  // two loaders, the newer launcher's layers
    // The condition never holds, so the loop turns for the full 1000 ms, long enough for the reply
    // delayed by 300 ms to arrive.
    player.runUntil([] { return false; }, 1000);
    EXPECT_EQ(first->road(), Road::Stopped);
    EXPECT_EQ(first->config(), nullptr);
    EXPECT_EQ(text(ComponentSetting::SITE), "es");
    EXPECT_EQ(&edition::current(), &edition::Editions::get(EditionId::EnglishA));
    // Unloading a movie puts the statics back when its launcher is the running one. Here they
    // belong to the newer launcher, so they must be left alone.
    keep->unloadAndStop();  // the newer launcher keeps running
    EXPECT_EQ(launcher()->road(), Road::AccountCheck);
    EXPECT_EQ(text(ComponentSetting::SITE), "es");
}

// Calls the rewriting function directly, without a server or a movie. Scheme and port are two
// separate steps, and either can happen without the other.
TEST(LoadingRewrite, AnAddressLosesItsFirstHttpAndTheAuthoritysPort8080Only) {
    struct Case {
        std::u16string in, out;
    };
    for (const auto& c : std::vector<Case>{
             {u"http://h:8080/a", u"https://h/a"},
             {u"http://a/x?u=http://b", u"https://a/x?u=http://b"},  // the first only
             {u"127.0.0.1:8080/x", u"127.0.0.1/x"},                  // no scheme: only the port goes
             {u"https://h:8080", u"https://h"},
             {u"http://h:8080?q=1", u"https://h?q=1"},
             {u"http://h:80800/a", u"https://h:80800/a"},     // another port
             {u"http://h/a:8080/b", u"https://h/a:8080/b"},   // not the authority
             {u"http://h/?next=h:8080", u"https://h/?next=h:8080"},
             {u"HTTP://h:8080/", u"HTTP://h/"},  // the scheme test is exact
             {u"", u""},
         })
        EXPECT_EQ(Loading::toHttps(c.in), c.out) << flash::toUtf8(c.in);
}

// Parses one small document for each edition and rewrites it in place, so the result can be read
// from the same tree.
TEST(LoadingRewrite, ChildrenAreRewrittenRecursivelyAndUploadPathPerEdition) {
    // The document has a value at each place with a rule of its own: on the root itself, on a
    // child and its child, under an UPLOAD_PATH at the top, and under one deeper down whose value
    // is empty.
    const std::u16string document =
        u"<root root=\"http://r:8080/\" value=\"http://r/\">"
        u"<a value=\"http://a:8080/x\" root=\"http://b/\" source=\"http://c:8080/\" other=\"http://d/\">"
        u"<inner value=\"http://e/\"/></a>"
        u"<UPLOAD_PATH value=\"http://u/\"><deep value=\"http://v/\"/></UPLOAD_PATH>"
        u"<group><UPLOAD_PATH value=\"\"><deep value=\"http://w/\"/></UPLOAD_PATH></group>"
        u"</root>";
    for (EditionId id : kAll) {
        // The rewriting asks the running edition about UPLOAD_PATH, so one must be made current
        // even though no movie is loaded here.
        edition::RunningPreloader::start(edition::Editions::get(id));
        const auto doc = flash::xml::XML::parse(document);
        Loading::configConvertToHTTPS(*doc);
        const bool kept = edition::launcher().uploadPathKept;
        const std::string label = nameOf(id);
        // The element handed in is not touched itself, just what lies below it.
        EXPECT_EQ(doc->attribute(u"root"), u"http://r:8080/") << label;
        EXPECT_EQ(doc->attribute(u"value"), u"http://r/") << label;
        const auto a = doc->elements(u"a")->at(0);
        EXPECT_EQ(a->attribute(u"value"), u"https://a/x") << label;
        EXPECT_EQ(a->attribute(u"root"), u"https://b/") << label;
        EXPECT_EQ(a->attribute(u"source"), u"https://c/") << label;
        // Three attribute names are rewritten: value, root and source. An address under another
        // name stays plain.
        EXPECT_EQ(a->attribute(u"other"), u"http://d/") << label;
        EXPECT_EQ(a->elements(u"inner")->attribute(u"value"), u"https://e/") << label;
        const auto upload = doc->elements(u"UPLOAD_PATH")->at(0);
        EXPECT_EQ(upload->attribute(u"value"), kept ? u"http://u/" : u"https://u/") << label;
        EXPECT_EQ(upload->elements(u"deep")->attribute(u"value"), kept ? u"http://v/" : u"https://v/") << label;
        // An UPLOAD_PATH without a value is no exception: its children are rewritten.
        EXPECT_EQ(doc->descendants(u"deep")->at(1)->attribute(u"value"), u"https://w/") << label;
    }
    // A plain TEST has no fixture to put the base edition back, so it is done by hand.
    edition::RunningPreloader::start(edition::Editions::base());
}

// The same runtime version is given to two editions, so a difference in the result comes from the
// edition and not from the version.
TEST_F(LoadingStart, OnlyTheTurkishEditionTurnsLocalSavingOffForRuntimeVersion21) {
    // The version belongs to the whole process, so the earlier text is kept and put back at the
    // end.
    const std::u16string before = flash::system::Capabilities::version();
    flash::system::Capabilities::setVersion(u"AND 21,0,0,0");
    for (const auto& [id, open] : std::vector<std::pair<EditionId, bool>>{{EditionId::TurkishA, false}, {EditionId::PortugueseA, true}}) {
        ASSERT_TRUE(start(id, pageParams()));
        ASSERT_TRUE(runTo(Road::AccountCheck));
        EXPECT_EQ(com::jostrel::loader::LoaderSavingManager::OPEN_SHARED(), open) << nameOf(id);
    }
    flash::system::Capabilities::setVersion(before);
}

// Looks classes up by name in the movie's own domain and builds them, the way code that knows only
// the name would. A symbol that is missing or has another base class shows here.
TEST_F(LoadingStart, EachEditionMovieCarriesEveryPreloaderClassAndThePreloadersOwnArt) {
    using flash::display::DisplayObjectContainer;
    const auto& library = flash::NativeLibrary::named("preloader");
    for (EditionId id : kAll) {
        const std::string label = nameOf(id);
        ASSERT_TRUE(start(id, pageParams())) << label;
        ASSERT_TRUE(runTo(Road::AccountCheck)) << label;
        EXPECT_EQ(&edition::current(), &edition::Editions::get(id)) << label;
        const auto domain = loader->contentLoaderInfo()->applicationDomain();
        // Goes through the native library's own list, so a class added there is checked in all
        // editions without a change to this test.
        for (const auto& cls : library.classes()) EXPECT_TRUE(domain->hasDefinition(cls->name())) << label << " " << flash::toUtf8(cls->name());

        const auto small = std::dynamic_pointer_cast<DisplayObjectContainer>(domain->getDefinition(u"asset.loading.SmallLoadingAsset")->construct());
        ASSERT_TRUE(small) << label;
        // The names must match exactly, since the loading view's percentage is found by these same
        // instance names.
        const auto percentage = std::dynamic_pointer_cast<DisplayObjectContainer>(small->getChildByName(u"PercentageMc"));
        ASSERT_TRUE(percentage) << label;
        EXPECT_TRUE(std::dynamic_pointer_cast<flash::text::TextField>(percentage->getChildByName(u"txtPercent"))) << label;
        const auto logo = std::dynamic_pointer_cast<flash::display::MovieClip>(domain->getDefinition(u"asset.loading.LogoAsset")->construct());
        ASSERT_TRUE(logo) << label;
        // More than one frame, so the logo can really move.
        EXPECT_GT(logo->totalFrames(), 1) << label;
        EXPECT_TRUE(std::dynamic_pointer_cast<flash::display::MovieClip>(domain->getDefinition(u"asset.loading.LogoBgAsset")->construct())) << label;

        const auto queue = std::dynamic_pointer_cast<DisplayObjectContainer>(domain->getDefinition(u"asset.queue.QueueAsset")->construct());
        ASSERT_TRUE(queue) << label;
        for (const char16_t* field : {u"countTxt", u"timeTxt"})
            EXPECT_TRUE(std::dynamic_pointer_cast<flash::text::TextField>(queue->getChildByName(field))) << label;
        EXPECT_TRUE(std::dynamic_pointer_cast<DisplayObjectContainer>(queue->getChildByName(u"numberPos"))) << label;
        // The digit strip: 20 by 22 per glyph, "0123456789." from x = 0; "1" has no top bar, "8" has.
        const auto digits = std::dynamic_pointer_cast<flash::display::BitmapData>(
            domain->getDefinition(u"asset.queue.QueueNumberAsset")->construct());
        ASSERT_TRUE(digits) << label;
        // Eleven glyphs of 20 pixels each make 220.
        EXPECT_EQ(digits->width(), 220) << label;
        EXPECT_EQ(digits->height(), 22) << label;
        // A glyph's x is its index times 20, so "1" begins at 20 and "8" at 160. Both are sampled
        // 8 pixels in, on row 3, where a top bar would be. The shift by 24 leaves the alpha byte:
        // 0 is clear, 255 is solid.
        EXPECT_EQ(digits->getPixel32(20 + 8, 3) >> 24, 0u) << label;
        EXPECT_EQ(digits->getPixel32(160 + 8, 3) >> 24, 255u) << label;
        // The point is the eleventh glyph, at 10 * 20 = 200, and is sampled low down on row 17.
        EXPECT_EQ(digits->getPixel32(200 + 9, 17) >> 24, 255u) << label;  // the point
    }
}

// Loads the faulty movie beside a running one, which shows both that it reports its error and that
// it changes nothing for the other.
TEST_F(LoadingStart, AMovieThatNamesNoKnownEditionStartsNothing) {
    ASSERT_TRUE(start(EditionId::EnglishB, pageParams()));
    ASSERT_TRUE(runTo(Road::AccountCheck));
    std::ifstream in(std::filesystem::path(VANDREL_BINARY_DIR) / "test-movies/preloader/movies/unknown-edition.swf", std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // A file that could not be opened reads as no bytes, so this catches a missing test movie
    // before it is taken for a refused one.
    ASSERT_FALSE(bytes.empty());
    // A loader apart from the fixture's, with its own list of errors, so launcher() goes on giving
    // the running movie and the two lists do not mix.
    auto other = flash::create<flash::display::Loader>();
    std::vector<std::string> errors;
    other->uncaughtErrorEvents()->addEventListener(flash::events::UncaughtErrorEvent::UNCAUGHT_ERROR, [&](flash::events::Event& e) {
        errors.push_back(flash::toUtf8(static_cast<flash::events::UncaughtErrorEvent&>(e).errorText()));
        e.preventDefault();
    });
    auto context = flash::create<flash::system::LoaderContext>(
        false, std::make_shared<flash::system::ApplicationDomain>(flash::system::ApplicationDomain::systemDomain()));
    context->allowCodeImport = true;
    other->loadBytes(flash::utils::ByteArray::fromBytes(bytes), context);
    // The result of the wait is not looked at, as the count below fails just as well if no error
    // has come.
    player.runUntil([&] { return !errors.empty(); }, 2000);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "ArgumentError: The preloader movie names no known edition.");
    // The running preloader goes on untouched.
    EXPECT_EQ(edition::current().id, EditionId::EnglishB);
    EXPECT_EQ(launcher()->road(), Road::AccountCheck);
    EXPECT_EQ(text(ComponentSetting::SITE), "br");
}
