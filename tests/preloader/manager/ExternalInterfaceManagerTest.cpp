// The page-script bridge: every page call skipped without a page but the three that go ahead, the
// leave rules per edition and site code, the callbacks, and the members an edition lacks.
#include <gtest/gtest.h>

#include <functional>

#include "com/jostrel/ui/ComponentSetting.h"
#include "edition/Editions.h"
#include "edition/RunningPreloader.h"
#include "flash/core/ClassInfo.h"
#include "flash/core/Error.h"
#include "flash/core/NativeLibrary.h"
#include "flash/core/Utf8.h"
#include "flash/events/Event.h"
#include "flash/external/ExternalInterface.h"
#include "flash/external/RecordingPage.h"
#include "flash/net/navigateToURL.h"
#include "flash/system/ApplicationDomain.h"
#include "flash/system/Capabilities.h"
#include "flash/system/Security.h"
#include "flash/system/fscommand.h"
#include "com/jostrel/loader/LanguageAnalyzer.h"
#include "manager/DesktopManager.h"
#include "manager/LanguageMgr.h"
#include "manager/ExternalInterfaceManager.h"

using edition::EditionId;
using flash::Value;
using flash::external::RecordingPage;
using manager::DesktopManager;
using manager::ExternalInterfaceManager;

namespace {

using Calls = std::vector<std::u16string>;

// The version, the page and the running preloader outlive a test, so the destructor puts back the
// first, detaches the second and starts the base edition. A test may change them freely without
// the next one seeing it.
class Bridge : public ::testing::Test {
protected:
    // The version is saved in the initialiser list, before a test body can set its own.
    Bridge() : version_(flash::system::Capabilities::version()) { use(EditionId::PortugueseA); }
    ~Bridge() override {
        flash::system::Capabilities::setVersion(version_);
        flash::external::ExternalInterface::setPage(nullptr);
        edition::RunningPreloader::start(edition::Editions::base());
    }
    // Restarts the preloader and drops the recorded navigations, commands and security records, so
    // counts after a switch begin at zero. It does not touch the page itself; a test that wants a
    // fresh one calls attachPage after it.
    void use(EditionId id) {
        edition::RunningPreloader::start(edition::Editions::get(id));
        flash::net::clearNavigations();
        flash::system::clearFscommands();
        flash::system::Security::clearRecords();
    }
    // A new recorder takes the place of the last, so calls, answers and callbacks of an earlier
    // page do not leak into the next check.
    std::shared_ptr<RecordingPage> attachPage() {
        page = std::make_shared<RecordingPage>();
        flash::external::ExternalInterface::setPage(page);
        return page;
    }
    // Looks the instance up at each use instead of keeping it, because use() brings in a new one
    // and a pointer held from before would still be the old edition's.
    static std::shared_ptr<ExternalInterfaceManager> bridge() { return ExternalInterfaceManager::instance(); }
    // The calls of the page since the last look.
    Calls taken() {
        // The names are copied before the page is cleared. Arguments are not in the result, so a
        // test that checks them must read page->calls() before it calls this.
        Calls out = page ? page->functions() : Calls();
        if (page) page->clear();
        return out;
    }

    std::shared_ptr<RecordingPage> page;

private:
    std::u16string version_;
};

// A script is recorded under its own text as the function name, so the redirect is recognised by
// comparing with the constant.
const std::u16string& topRedirect() { return ExternalInterfaceManager::TOP_REDIRECT_SCRIPT; }

}  // namespace

TEST_F(Bridge, WithoutAPageEveryCallIsSkippedButTheThreeThatGoAhead) {
    flash::system::Capabilities::setVersion(u"AND 32,0,0,0");
    auto b = bridge();
    // The label beside each call is there for the failure message, as one loop runs them all.
    const std::vector<std::pair<const char*, std::function<void()>>> skipped = {
        {"setup", [&] { b->setup(); }},
        {"isSafeFlash", [&] { b->isSafeFlash(); }},
        {"setSelfAdapting", [&] { b->setSelfAdapting(); }},
        {"setExternalInfo", [&] { b->setExternalInfo(u"t", u"v"); }},
        {"returnHome", [&] { b->returnHome(); }},
        {"refreshWebSite", [&] { b->refreshWebSite(); }},
        {"setFirstLeave", [&] { b->setFirstLeave(u"br", u"ana"); }},
        {"setParluneEvent", [&] { b->setParluneEvent(u"br", u"ana"); }},
        {"syncDesktopTime", [&] { b->syncDesktopTime(90); }},
        {"AASRegisterPath", [&] { b->AASRegisterPath(u"https://x/"); }},
        {"navigateToStore", [&] { b->navigateToStore(u"t", u"https://x/"); }},
        {"setFavorite", [&] { b->setFavorite(u"https://x/", u"t"); }},
        {"printLogToJs", [&] { b->printLogToJs(u"log"); }},
        {"checkIsDesktop", [&] { DesktopManager::Instance()->checkIsDesktop(); }},
        {"backToLogin", [&] { DesktopManager::Instance()->backToLogin(); }},
        {"existGame", [&] { b->existGame(u"https://x/", u"ana", u"brazil"); }},
    };
    // The records are not cleared between rounds, so a stray navigation or command fails its own
    // label and the ones after it; the first label reported is the culprit.
    for (const auto& [name, call] : skipped) {
        call();
        EXPECT_TRUE(flash::net::navigations().empty()) << name;
        EXPECT_TRUE(flash::system::fscommands().empty()) << name;
    }
    // No page means no answer, which reads as undefined, and the desktop type is still 0 although
    // checkIsDesktop ran in the loop.
    EXPECT_TRUE(b->getBrowerType().isUndefined());
    EXPECT_EQ(DesktopManager::Instance()->desktopType(), 0);

    // Without the language file the news command's texts are empty, but it is sent.
    b->initNews(u"3");
    // Title and content are joined by a bar, so two empty texts leave the bar alone.
    ASSERT_EQ(flash::system::fscommands().size(), 1u);
    EXPECT_EQ(flash::system::fscommands()[0], (std::pair<std::u16string, std::u16string>{u"initNews", u"|"}));
    // Off the desktop client the login page opens through the runtime, in the same window...
    b->leaveToLoginPath(u"https://login/");
    ASSERT_EQ(flash::net::navigations().size(), 1u);
    EXPECT_EQ(flash::net::navigations()[0].url, u"https://login/");
    EXPECT_EQ(flash::net::navigations()[0].window, u"_self");
    // ...but not in the English lineage A edition.
    use(EditionId::EnglishA);
    // The instance must be fetched again here, since b still holds the PortugueseA one. use() has
    // emptied the records, so the check below speaks for this call alone.
    bridge()->leaveToLoginPath(u"https://login/");
    EXPECT_TRUE(flash::net::navigations().empty());
}

TEST_F(Bridge, TheNewsCommandTakesItsTextsFromTheLanguageFileTheIndexPickingTheKey) {
    auto analyzer = flash::create<com::jostrel::loader::LanguageAnalyzer>();
    // Index "3" makes the key newsContent3. The bare newsContent entry is a decoy: index "9" must
    // end with no text, not fall back to "plain". The {0} in the third text has to arrive
    // unfilled.
    analyzer->analyze(Value(u"manager.ExternalInterfaceManager.newsTitle:News\n"
                            u"manager.ExternalInterfaceManager.newsContent3:Third {0}\n"
                            u"manager.ExternalInterfaceManager.newsContent:plain"));
    manager::LanguageMgr::setup(analyzer);
    bridge()->initNews(u"3");
    bridge()->initNews(u"9");  // a key the file lacks has no text
    ASSERT_EQ(flash::system::fscommands().size(), 2u);
    EXPECT_EQ(flash::system::fscommands()[0].second, u"News|Third {0}");
    EXPECT_EQ(flash::system::fscommands()[1].second, u"News|");
}

TEST_F(Bridge, TheStartUpCallsReachThePageWithTheirArguments) {
    attachPage();
    struct Case {
        std::u16string version;
        std::vector<std::u16string> args;
    };
    // The page gets the second blank-separated part of the version: "WIN 11,2 extra" gives "11,2".
    // With no blank there is no second part, and the page is sent the text "undefined".
    for (const auto& c : std::vector<Case>{{u"AND 32,0,0,0", {u"32,0,0,0"}}, {u"WIN 11,2 extra", {u"11,2"}}, {u"bare", {u"undefined"}}}) {
        flash::system::Capabilities::setVersion(c.version);
        bridge()->isSafeFlash();
        ASSERT_EQ(page->calls().size(), 1u);
        EXPECT_EQ(page->calls()[0].function, u"isSafeFlash");
        EXPECT_EQ(page->calls()[0].args, c.args) << flash::toUtf8(c.version);
        page->clear();
    }
    bridge()->setExternalInfo(u"Vandrel", u"1.0");
    // One call makes two page calls, title first and version second.
    ASSERT_EQ(page->calls().size(), 2u);
    EXPECT_EQ(page->calls()[0].function, u"SetTitleText");
    EXPECT_EQ(page->calls()[0].args, Calls{u"Vandrel"});
    EXPECT_EQ(page->calls()[1].function, u"SetVerText");
    EXPECT_EQ(page->calls()[1].args, Calls{u"1.0"});
    page->clear();
    // Numbers reach the page as text, whole ones without a decimal point. The calls pile up over
    // the two rounds, hence back().
    for (const auto& [seconds, text] : std::vector<std::pair<double, std::u16string>>{{90, u"90"}, {1.5, u"1.5"}}) {
        bridge()->syncDesktopTime(seconds);
        EXPECT_EQ(page->calls().back().args, Calls{text});
    }
    page->clear();
    bridge()->setFirstLeave(u"br", u"ana");
    // The event goes out ahead of setFirstLeave and carries "playercreated" before the two given
    // arguments.
    ASSERT_EQ(page->calls().size(), 2u);
    EXPECT_EQ(page->calls()[0].function, u"parlune.sendevent");
    EXPECT_EQ(page->calls()[0].args, (Calls{u"playercreated", u"br", u"ana"}));
    EXPECT_EQ(page->calls()[1].function, u"setFirstLeave");
}

TEST_F(Bridge, LeavingTheGamePerEditionSiteAndDesktopFlag) {
    // The expected calls are function names in the order they must reach the page.
    struct Case {
        EditionId edition;
        std::u16string site;
        bool desktop;
        Calls calls;
    };
    const std::u16string r = topRedirect();
    // PortugueseA answers with callInterruption for the codes here that hold "pt" or "br",
    // TurkishA for the one that holds "tr", so "velapt" changes its outcome with the edition.
    // Other codes, the empty one included, get the redirect. The desktop flag puts ExitGameToLogin
    // in front and replaces nothing.
    const std::vector<Case> cases = {
        {EditionId::PortugueseA, u"velapt", false, {u"callInterruption"}},
        {EditionId::PortugueseA, u"sept", false, {u"callInterruption"}},  // merely holds "pt"
        {EditionId::PortugueseA, u"Brazil", false, {r}},                   // the test is case-sensitive
        {EditionId::PortugueseA, u"brulm", true, {u"ExitGameToLogin", u"callInterruption"}},
        {EditionId::PortugueseA, u"", false, {r}},
        {EditionId::TurkishA, u"trulm", false, {u"callInterruption"}},
        {EditionId::TurkishA, u"velapt", false, {r}},
    };
    for (const auto& c : cases) {
        // The restart is needed in each round: the case after the desktop one expects no
        // ExitGameToLogin, so the desktop type must not carry over.
        use(c.edition);
        attachPage();
        if (c.desktop) DesktopManager::Instance()->setDesktopType(1);
        // Throws away whatever the preparation sent, leaving the calls of existGame alone to
        // compare.
        taken();
        bridge()->existGame(u"https://home/", u"ana", c.site);
        EXPECT_EQ(taken(), c.calls) << flash::toUtf8(c.site);
        EXPECT_TRUE(flash::net::navigations().empty());
    }
    // The redirect hands the address to the fixed script as data, whatever it holds.
    use(EditionId::PortugueseB);
    attachPage();
    const std::u16string odd = u"https://h/a'b\"c\\d{e}';alert(1)//";
    // The address is full of quotes, braces and script text, yet the function must equal the
    // constant and the address must come through unchanged as its only argument.
    bridge()->existGame(odd);
    ASSERT_EQ(page->calls().size(), 1u);
    EXPECT_EQ(page->calls()[0].function, r);
    EXPECT_EQ(page->calls()[0].args, Calls{odd});

    // The new way: the desktop client's page navigates, otherwise the runtime opens the address.
    use(EditionId::EnglishB);
    attachPage();
    // The desktop flag is not set yet, so even with true the page is left out and the runtime
    // opens the address.
    bridge()->existGame(u"https://new/", true);
    EXPECT_TRUE(taken().empty());
    ASSERT_EQ(flash::net::navigations().size(), 1u);
    EXPECT_EQ(flash::net::navigations()[0].window, u"_self");
    flash::external::RecordingPage& p = *page;
    p.callBack(u"SetIsDesktop");  // not registered yet: nothing
    // This call registers SetIsDesktop with the page; the callback after it is what marks the
    // client as desktop. In the other order, as just above, the mark is never made.
    DesktopManager::Instance()->checkIsDesktop();
    p.callBack(u"SetIsDesktop");
    taken();
    bridge()->existGame(u"https://new/", true);
    EXPECT_EQ(taken(), Calls{u"navigateToURL"});
    // The desktop mark still stands, so the old way sends ExitGameToLogin before the redirect.
    bridge()->existGame(u"https://old/", false);
    EXPECT_EQ(taken(), (Calls{u"ExitGameToLogin", r}));
}

TEST_F(Bridge, LeavingForTheLoginPage) {
    attachPage();
    bridge()->leaveToLoginPath(u"https://login/");
    EXPECT_EQ(taken(), Calls{topRedirect()});
    // In PortugueseA a desktop type takes the place of the redirect: WindowReturn is the only
    // call, not an extra one.
    DesktopManager::Instance()->setDesktopType(4);
    bridge()->leaveToLoginPath(u"https://login/");
    EXPECT_EQ(taken(), Calls{u"WindowReturn"});

    // The English lineage A form: the page's "Broken" for a site code holding "bm".
    use(EditionId::EnglishA);
    attachPage();
    DesktopManager::Instance()->checkIsDesktop();
    page->callBack(u"SetIsDesktop");
    // The site code is read when leaving, so changing the static between two calls is enough to
    // switch the outcome. Here "bm" sits in the middle of the code.
    com::jostrel::ui::ComponentSetting::SITE = Value(u"abmx");
    taken();
    bridge()->leaveToLoginPath(u"https://login/");
    EXPECT_EQ(taken(), (Calls{u"ExitGameToLogin", u"Broken"}));
    // A null site code counts as one without "bm" and falls through to the redirect, still after
    // ExitGameToLogin.
    com::jostrel::ui::ComponentSetting::SITE = Value(flash::null);
    bridge()->leaveToLoginPath(u"https://login/");
    EXPECT_EQ(taken(), (Calls{u"ExitGameToLogin", topRedirect()}));
    EXPECT_TRUE(flash::net::navigations().empty());
}

TEST_F(Bridge, BookmarksTrimOnlyTheAddressAndSkipTheDesktopClient) {
    attachPage();
    // The arguments change places on the way: title and address go in, address and title reach the
    // page. The title keeps its blanks, and a second call, addToFavorite, follows with an empty
    // text.
    bridge()->navigateToStore(u"  My title ", u"  https://x/  ");
    ASSERT_EQ(page->calls().size(), 2u);
    EXPECT_EQ(page->calls()[0].function, u"addfavorite");
    EXPECT_EQ(page->calls()[0].args, (Calls{u"https://x/", u"  My title "}));
    EXPECT_EQ(page->calls()[1].function, u"addToFavorite");
    EXPECT_EQ(page->calls()[1].args, Calls{u""});
    taken();
    // This one makes a single page call, keeps the order of its arguments and trims neither.
    bridge()->setFavorite(u" https://y/ ", u" t ");
    ASSERT_EQ(page->calls().size(), 1u);
    EXPECT_EQ(page->calls()[0].args, (Calls{u" https://y/ ", u" t "}));
    taken();
    DesktopManager::Instance()->setDesktopType(2);
    bridge()->setFavorite(u"https://y/", u"t");
    EXPECT_TRUE(taken().empty());
}

TEST_F(Bridge, ThePagesCallbacksAndAnswers) {
    attachPage();
    // The recorder answers by function name, here the script's text, so the result below is the
    // page's own value handed back.
    page->answer(ExternalInterfaceManager::USER_AGENT_SCRIPT, [](auto) { return Value(u"Agent/1.0"); });
    page->answer(u"setSelfAdapting", [](auto) -> Value { throw flash::Error(u"the page failed"); });
    EXPECT_EQ(bridge()->getBrowerType().toString(), u"Agent/1.0");
    bridge()->setSelfAdapting();  // a failing page function answers nothing and raises nothing

    bridge()->setup();
    bridge()->setup();  // registered again under the same names
    std::vector<std::u16string> heard;
    bridge()->addEventListener(ExternalInterfaceManager::SOUND_OFF, [&](flash::events::Event& e) { heard.push_back(e.type()); });
    bridge()->addEventListener(ExternalInterfaceManager::SOUND_ON, [&](flash::events::Event& e) { heard.push_back(e.type()); });
    page->callBack(u"SetSoundOff");
    page->callBack(u"SetSoundOn");
    // Exactly two entries also show that calling setup twice does not make a callback fire twice.
    EXPECT_EQ(heard, (std::vector<std::u16string>{u"SOUND_OFF", u"SOUND_ON"}));
    page->callBack(u"PopSetPanel");
    EXPECT_EQ(flash::system::Security::settingsShown(), std::vector<std::u16string>{u"default"});

    // A new preloader's bridge is not reached through the old one's callbacks.
    auto old = bridge();
    // The page stays the same and setup is not called on the new bridge, so SetSoundOff still
    // leads to the old one and the counter must stay at zero.
    use(EditionId::PortugueseA);
    int heardNew = 0;
    bridge()->addEventListener(ExternalInterfaceManager::SOUND_OFF, [&](flash::events::Event&) { ++heardNew; });
    page->callBack(u"SetSoundOff");
    EXPECT_EQ(heardNew, 0);
    // Holding the old instance keeps it alive, so the new one cannot be given its address and the
    // comparison means what it says.
    EXPECT_NE(old, bridge());
}

TEST_F(Bridge, MembersByNameFollowTheEditionsCopy) {
    auto domain = std::make_shared<flash::system::ApplicationDomain>(flash::system::ApplicationDomain::systemDomain());
    // Members are reached by name through the class, the way on which the edition decides whether
    // they exist; a direct C++ call would not show that.
    const auto cls = flash::NativeLibrary::named("preloader").find(u"manager.ExternalInterfaceManager");
    ASSERT_TRUE(cls);
    // qz covers both QZ_CALL_EVENT and obj, which come and go together; existGameArgs is the
    // number of arguments the edition's existGame accepts.
    struct Case {
        EditionId edition;
        bool printLog;
        bool qz;
        size_t existGameArgs;
    };
    for (const auto& c : std::vector<Case>{{EditionId::PortugueseA, true, false, 3},
                                           {EditionId::TurkishA, true, false, 3},
                                           {EditionId::EnglishA, true, true, 2},
                                           {EditionId::PortugueseB, false, false, 1},
                                           {EditionId::EnglishB, false, true, 2},
                                           {EditionId::EnglishB2, false, true, 2}}) {
        use(c.edition);
        const std::string label = flash::toUtf8(edition::current().code);
        auto b = cls->getProperty(u"instance").as<ExternalInterfaceManager>();
        ASSERT_EQ(b, bridge()) << label;
        const Value text[] = {Value(u"a"), Value(u"b"), Value(u"c")};
        if (c.printLog) {
            EXPECT_NO_THROW(b->callProperty(u"printLogToJs", std::span(text, 1))) << label;
        } else {
            // A member the edition lacks must fail as a reference error, not quietly do nothing.
            EXPECT_THROW(b->callProperty(u"printLogToJs", std::span(text, 1)), flash::ReferenceError) << label;
        }
        if (c.qz) {
            EXPECT_EQ(cls->getProperty(u"QZ_CALL_EVENT").toString(), u"QZ_FSCALL_EVENT") << label;
            EXPECT_TRUE(b->getProperty(u"obj").isNull()) << label;
        } else {
            EXPECT_THROW(cls->getProperty(u"QZ_CALL_EVENT"), flash::ReferenceError) << label;
            EXPECT_THROW(b->getProperty(u"obj"), flash::ReferenceError) << label;
        }
        EXPECT_NO_THROW(b->callProperty(u"existGame", std::span(text, c.existGameArgs))) << label;
        // A wrong count has to be refused. Only three texts are at hand, so an edition that takes
        // 3 is given 1, too few, and those that take 1 or 2 are given 3, too many.
        EXPECT_THROW(b->callProperty(u"existGame", std::span(text, c.existGameArgs == 3 ? 1 : 3)), flash::ArgumentError)
            << label;
    }
}
