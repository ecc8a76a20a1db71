// The background preload: its lists (empty, completing inside the request loop, with failures),
// the client files once per run and the client's early start, lineage B's further modules after
// the client's UI core, and a module without the client's classes, which ends the preload and
// leaves the queue and the later boot alone.
#include <gtest/gtest.h>

#include "com/jostrel/loader/LoaderManagerII.h"
#include "com/jostrel/loader/data/LoaderInfo.h"
#include "com/jostrel/ui/ComponentSetting.h"
#include "flash/core/Trace.h"
#include "flash/events/Event.h"
#include "flash/events/EventDispatcher.h"
#include "preloader/LoginPreload.h"
#include "preloader/preloader/BootFixture.h"
#include "standin/client/ClientRecord.h"

namespace {

using boottest::BootFixture;
using com::jostrel::loader::LoaderManagerII;
using com::jostrel::loader::data::LoaderInfo;
using com::jostrel::ui::ComponentSetting;
using edition::EditionId;
using flash::Value;
using preloader::LoginPreload;
using preloader::NormalLuncher;

size_t fetches(const BootFixture& f, const std::u16string& address) {
    size_t n = 0;
    for (const auto& a : f.hooks.fetched) n += a == address;
    return n;
}

std::u16string furtherModule(const char16_t* name) {
    return ComponentSetting::getUISourcePath(name);
}

}  // namespace

TEST(LoginPreload, AListCompletesOnceWhetherItIsEmptyCompletesInsideTheRequestLoopOrFails) {
    BootFixture f(EditionId::PortugueseA);
    const std::u16string a = u"http://127.0.0.1:9/res/a.swf", b = u"http://127.0.0.1:9/res/b.swf";
    struct Case {
        const char* what;
        LoginPreload::List list;
        bool atOnce;  // completed before loadResources returned
    };
    // Addresses that failed before in the run complete at once, during the request loop.
    LoaderManagerII::instance()->markFailed(a);
    LoaderManagerII::instance()->markFailed(b);
    for (const auto& c : std::vector<Case>{
             {"empty", {}, true},
             {"both at once", {{a, LoaderInfo::MODULE_LOADER}, {b, LoaderInfo::BYTE_LOADER}}, true},
             {"one refused", {{a, LoaderInfo::MODULE_LOADER}, {u"http://127.0.0.1:9/res/gone.png", LoaderInfo::BYTE_LOADER}}, false}}) {
        int completions = 0;
        LoginPreload::loadResources(c.list, [&completions] { ++completions; }, 8);
        EXPECT_EQ(completions, c.atOnce ? 1 : 0) << c.what;
        f.runUntil([&] { return completions > 0; }, 10000);
        f.player.advance(1000);
        EXPECT_EQ(completions, 1) << c.what;
    }
}

TEST(LoginPreload, TheClientFilesComeOnceAndTheClientStartsEarlyWithTheConfigAndTheMovieRecord) {
    BootFixture f(EditionId::TurkishA);
    f.holdClient();
    f.holdPack();
    auto root = flash::newObject({{u"url", Value(u"Loading.swf")}});
    LoginPreload::setRootInfo(root);
    LoginPreload::setup(f.config, f.userInfo);
    LoginPreload::load();
    ASSERT_TRUE(f.runUntil([] { return LoginPreload::clientStarted(); }));
    const auto& record = standin::ClientRecord::last();
    EXPECT_EQ(record.road, (std::vector<std::u16string>{u"paras", u"start"}));
    EXPECT_TRUE(record.sawRootInfo);

    // A second start brings the version tables again, not the client files.
    LoginPreload::load();
    f.player.advance(3000);
    EXPECT_EQ(fetches(f, NormalLuncher::codeAddress()), 1u);
    EXPECT_EQ(fetches(f, NormalLuncher::packAddress()), 1u);

    // The boot that follows finds the module loaded and the client's start-up running.
    auto boot = f.lunch();
    ASSERT_TRUE(f.runTo(boot, NormalLuncher::State::Done, 20000));
    EXPECT_EQ(fetches(f, NormalLuncher::codeAddress()), 1u);
    EXPECT_EQ(std::count(record.road.begin(), record.road.end(), u"paras"), 1) << "the parser had its config";
    EXPECT_TRUE(record.coreReady());
    EXPECT_EQ(f.panel->hides, 1);
    EXPECT_TRUE(f.uncaught.empty()) << f.uncaught.front();
}

TEST(LoginPreload, LineageBFetchesTheFurtherModulesOnceAfterTheUiCoreAndLineageANone) {
    for (const EditionId id : {EditionId::EnglishB, EditionId::PortugueseA}) {
        BootFixture f(id);
        f.holdClient();
        f.holdPack();
        for (const auto& address : {furtherModule(u"core"), furtherModule(u"army"), ComponentSetting::getProjectSourcePath(u"5.png")})
            f.hooks.hold(address, gameserver::ClientFiles::module(gameserver::ClientFiles::Build::Working));
        LoginPreload::setup(f.config, f.userInfo);
        LoginPreload::load();
        ASSERT_TRUE(f.runUntil([] { return LoginPreload::othersStarted(); }, 10000)) << int(id);
        f.player.advance(1000);
        const size_t expected = id == EditionId::EnglishB ? 1 : 0;
        EXPECT_EQ(fetches(f, furtherModule(u"core")), expected) << int(id);
        EXPECT_EQ(fetches(f, furtherModule(u"army")), expected) << int(id);
        EXPECT_EQ(fetches(f, ComponentSetting::getProjectSourcePath(u"5.png")), expected) << int(id);

        // The announcement again: the further modules were started once.
        flash::events::Event again(u"coreUILoadComplete");
        std::dynamic_pointer_cast<flash::events::EventDispatcher>(f.startupLoader())->dispatchEvent(again);
        f.player.advance(1000);
        EXPECT_EQ(fetches(f, furtherModule(u"core")), expected) << int(id);
        EXPECT_TRUE(f.uncaught.empty()) << int(id) << " " << f.uncaught.front();
    }
}

TEST(LoginPreload, WithoutTheClientsClassesThePreloadEndsAndTheQueueAndTheBootGoOn) {
    BootFixture f(EditionId::PortugueseB);
    std::vector<std::u16string> traced;
    flash::setTraceSink([&traced](const std::u16string& line) { traced.push_back(line); });
    f.holdPack();
    LoginPreload::setup(f.config, f.userInfo);
    LoginPreload::load();
    ASSERT_TRUE(f.runUntil([&] { return !traced.empty(); }, 10000));
    flash::setTraceSink(nullptr);
    EXPECT_FALSE(LoginPreload::clientStarted());
    EXPECT_TRUE(f.uncaught.empty()) << f.uncaught.front();

    // The module arrives for the boot's own request: the queue serves it anew and the client starts.
    f.holdClient();
    auto boot = f.lunch();
    ASSERT_TRUE(f.runTo(boot, NormalLuncher::State::Done, 20000));
    EXPECT_EQ(boot->failedStarts(), 1) << "the module that failed before in the run fails the first start";
}
