// The download queue's road with the host's real hooks, over loopback HTTP to the stand-in
// resource server: code modules in the forms the server keeps them in, pictures, avatar resources,
// and the tip manager's two resources.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "com/jostrel/loader/DisplayLoader.h"
#include "com/jostrel/loader/DomainResourceLoad.h"
#include "com/jostrel/loader/LoaderHeaderList.h"
#include "com/jostrel/loader/LoaderManagerII.h"
#include "com/jostrel/loader/ModuleLoader.h"
#include "com/jostrel/loader/data/LoaderInfo.h"
#include "com/jostrel/toplevel/StageReferance.h"
#include "com/jostrel/ui/ComponentSetting.h"
#include "com/jostrel/ui/LayerManager.h"
#include "com/jostrel/ui/ShowTipManager.h"
#include "com/jostrel/ui/core/Component.h"
#include "com/jostrel/ui/core/SpriteLayer.h"
#include "com/jostrel/utils/ClassUtils.h"
#include "edition/Editions.h"
#include "edition/RunningPreloader.h"
#include "flash/core/NativeLibrary.h"
#include "flash/core/Player.h"
#include "flash/core/Utf8.h"
#include "flash/display/Bitmap.h"
#include "flash/display/BitmapData.h"
#include "flash/display/Stage.h"
#include "flash/events/MouseEvent.h"
#include "flash/filesystem/File.h"
#include "flash/render/PngCodec.h"
#include "gameserver/GameServer.h"
#include "gameserver/ModuleFiles.h"
#include "gameserver/RequestLog.h"
#include "gameserver/ResourceSite.h"
#include "host/CacheFiles.h"
#include "host/SwfFixer.h"
#include "support/TestPaths.h"

namespace {

using com::jostrel::loader::DisplayLoader;
using com::jostrel::loader::DomainResourceLoad;
using com::jostrel::loader::LoaderManagerII;
using com::jostrel::loader::ModuleLoader;
using com::jostrel::loader::data::LoaderInfo;
using com::jostrel::ui::ComponentSetting;
using edition::EditionId;
using flash::Value;
using gameserver::ModuleFiles;

// Binary mode keeps the bytes as they are on every platform. A file that cannot be opened gives an
// empty string and no error here, so a missing test movie shows up later as a module that does not
// load.
std::string movie(const std::string& name) {
    std::ifstream in(std::string(VANDREL_BINARY_DIR) + "/test-movies/e2e/movies/" + name + ".swf", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ResourceQueueRoad : public ::testing::Test {
protected:
    // The storage root is set before anything is loaded, so that cached files go to this test's
    // own directory. The server has to run before start(), which builds the client base from its
    // origin.
    ResourceQueueRoad() {
        flash::filesystem::File::setStorageRoot(storage.path());
        fixer->install();
        server.start();
        start(EditionId::PortugueseA);
    }
    // The running edition and the current domain are shared by the whole process, so both are put
    // back for the tests that follow.
    ~ResourceQueueRoad() override {
        server.stop();
        edition::RunningPreloader::start(edition::Editions::base());
        flash::system::ApplicationDomain::setCurrentDomain(nullptr);
    }

    // As the launcher leaves it: the client base, the resource root and language, and the module
    // domain on the preloader's own domain, which the class lookup also reads.
    void start(EditionId id) {
        // A test may call this again to change the edition: the settings are written anew and a
        // fresh domain replaces the one before.
        edition::RunningPreloader::start(edition::Editions::get(id));
        ComponentSetting::CLIENT_BASE = Value(flash::fromUtf8(server.origin() + "/br/s1/"));
        // The resource root is relative. A load of res/pic.png is resolved against the client base
        // and reaches the server as /br/s1/res/pic.png, which is the prefix that publish() and
        // requestsOf() add.
        ComponentSetting::RESOURCE_PATH = Value(u"res/");
        ComponentSetting::LANGUAGE = Value(u"pt");
        domain = std::make_shared<flash::system::ApplicationDomain>();
        domain->bind(flash::NativeLibrary::named("preloader"));
        flash::system::ApplicationDomain::setCurrentDomain(domain);
        auto context = flash::create<flash::system::LoaderContext>(false, domain);
        // A loader refuses to run code from loaded bytes unless the context allows it, so without
        // this line the modules' classes would not be defined.
        context->allowCodeImport = true;
        DisplayLoader::setContext(context);
        com::jostrel::utils::ClassUtils::setUiSourceDomain(domain);
    }
    void publish(const std::string& path, std::string content) { server.resources().publish("/br/s1/" + path, std::move(content)); }
    size_t requestsOf(const std::string& path) const { return server.requests().countOf("/br/s1/" + path); }
    // Completes with the content, noted under the name.
    std::shared_ptr<flash::Function> note(const std::string& name) {
        // The content is the callback's second argument. A call with fewer arguments is still
        // noted, with an empty value, so that waitFor() counts it.
        return flash::makeFunction([this, name](std::span<const Value> a) {
            results.emplace_back(name, a.size() > 1 ? a[1] : Value());
            return Value();
        });
    }
    // Returns the first result under the name, and an empty value when there is none. A load that
    // has not ended thus looks like one that ended with nothing, so wait for the callbacks before
    // asking.
    Value resultOf(const std::string& name) const {
        for (const auto& [n, v] : results)
            if (n == name) return v;
        return {};
    }
    // The count is the total since the test began, not the number of new results. The second wait
    // lets the cache finish its file writes, so that none is still under way when the test goes on
    // or its directory goes; its own outcome is not reported.
    bool waitFor(size_t count) {
        const bool done = player.runUntil([&] { return results.size() >= count; }, 20000);
        player.runUntil([] { return host::CacheFiles::writesInFlight() == 0; }, 5000);
        return done;
    }

    // Declared first, so it is destroyed last, after the player and the server.
    testsupport::TempDir storage;
    flash::Player player;
    std::shared_ptr<host::SwfFixer> fixer = std::make_shared<host::SwfFixer>();
    gameserver::GameServer server{gameserver::ServerConfig{}};
    std::shared_ptr<flash::system::ApplicationDomain> domain;
    std::vector<std::pair<std::string, Value>> results;
};

TEST_F(ResourceQueueRoad, ModulesLoadPlainOrRebuiltFromTheReorderedForm) {
    publish("res/ui/pt/swf/plain.swf", movie("uimodule"));
    // One module is stored as it is and the other in the reordered form. Both are asked for in the
    // same way, so the loading side has to tell the forms apart.
    publish("res/ui/pt/swf/kept.swf", ModuleFiles::reordered(movie("tips")));
    auto queue = LoaderManagerII::instance();
    queue->load(Value(ComponentSetting::getUISourcePath(u"plain")), LoaderInfo::MODULE_LOADER, 8, note("plain"));
    queue->load(Value(ComponentSetting::getUISourcePath(u"kept")), LoaderInfo::MODULE_LOADER, 8, note("kept"));
    ASSERT_TRUE(waitFor(2));
    EXPECT_TRUE(resultOf("plain").toObject());
    EXPECT_TRUE(ModuleLoader::hasDefinition(u"asset.ui.Bar"));
    EXPECT_TRUE(ModuleLoader::hasDefinition(u"kavor.view.tips.OneLineTip"));
    // Loaded modules are answered at once for the rest of the run.
    queue->load(Value(u"res/ui/pt/swf/PLAIN.swf"), LoaderInfo::MODULE_LOADER, 8, note("again"));
    EXPECT_EQ(results.size(), 3u);
    EXPECT_TRUE(resultOf("again").isNull());
    EXPECT_EQ(requestsOf("res/ui/pt/swf/plain.swf"), 1u);
}

TEST_F(ResourceQueueRoad, LineageBChecksTheHeaderOfListedModules) {
    // Replaces the edition that the constructor started. The table entries below are made after
    // it, under the new edition.
    start(EditionId::PortugueseB);
    const std::string md5 = "0123456789abcdef0123456789abcdef";
    // Both names are entered with the same md5. The header of checked.swf repeats it, while that
    // of forged.swf holds 32 times f and so cannot match.
    ComponentSetting::md5Dic()->set(Value(u"res/ui/pt/swf/checked.swf"), Value(flash::fromUtf8(md5)));
    ComponentSetting::md5Dic()->set(Value(u"res/ui/pt/swf/forged.swf"), Value(flash::fromUtf8(md5)));
    ComponentSetting::MD5_OBJECT()->push(Value(flash::fromUtf8(md5)));
    // The check header is put on last, around the reordered movie, so it has to come off before
    // the movie can be rebuilt.
    publish("res/ui/pt/swf/checked.swf", ModuleFiles::withCheckHeader(ModuleFiles::reordered(movie("uimodule")), md5));
    publish("res/ui/pt/swf/forged.swf", ModuleFiles::withCheckHeader(movie("tips"), "ffffffffffffffffffffffffffffffff"));
    auto queue = LoaderManagerII::instance();
    queue->load(Value(u"res/ui/pt/swf/checked.swf"), LoaderInfo::MODULE_LOADER, 8, note("checked"));
    queue->load(Value(u"res/ui/pt/swf/forged.swf"), LoaderInfo::MODULE_LOADER, 8, note("forged"));
    // The refused module also has to call back, or this wait would run out at one result. Its
    // empty content is what tells it from a loaded one.
    ASSERT_TRUE(waitFor(2));
    EXPECT_TRUE(ModuleLoader::hasDefinition(u"asset.ui.Bar"));
    EXPECT_TRUE(resultOf("forged").isNull());
    EXPECT_FALSE(ModuleLoader::hasDefinition(u"kavor.view.tips.OneLineTip")) << "a forged module loads nothing";
    // Lineage B sends the version as "rnd" to the plain address.
    const auto sent = server.requests().of("/br/s1/res/ui/pt/swf/checked.swf");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].query, "rnd=" + md5);
}

TEST_F(ResourceQueueRoad, APictureBecomesABitmap) {
    // Opaque, four wide and three high, with a colour in ARGB order: alpha FF, red 00, green AA,
    // blue 00. The sides differ, so a swapped width and height would show in the check below.
    flash::display::BitmapData pixels(4, 3, false, 0xFF00AA00);
    const auto png = flash::render::PngCodec::encode(pixels);
    publish("res/pic.png", std::string(png.begin(), png.end()));
    LoaderManagerII::instance()->load(Value(u"res/pic.png"), LoaderInfo::DISPLAY_LOADER, 8, note("pic"));
    ASSERT_TRUE(waitFor(1));
    const auto bitmap = resultOf("pic").as<flash::display::Bitmap>();
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->bitmapData()->width(), 4);
}

TEST_F(ResourceQueueRoad, TwoAvatarRequestsMakeOneDownloadAndOneLoad) {
    // These values travel in front of the movie inside the file. They are read back at the end
    // from the header list, under the same address the resource was asked for with.
    ModuleFiles::AvatarHeader header;
    header.standsPara = "stand";
    header.showNamePosY = -120;
    header.noShadow = true;
    publish("res/role/hero.bswf", ModuleFiles::avatar(header, movie("hero")));
    auto queue = LoaderManagerII::instance();
    // The first holds the second back until its download serves both.
    queue->load(Value(u"res/role/hero.bswf"), LoaderInfo::DOMAIN_RESOURCE_LOADER, 9, note("first"));
    queue->load(Value(u"res/role/hero.bswf"), LoaderInfo::DOMAIN_RESOURCE_LOADER, 8, note("second"));
    // One transfer must still answer both callers, so two results are awaited although a single
    // request is expected.
    ASSERT_TRUE(waitFor(2));
    EXPECT_EQ(requestsOf("res/role/hero.bswf"), 1u);
    EXPECT_TRUE(DomainResourceLoad::hasDomainResource(u"res/role/hero.bswf"));
    const auto values = com::jostrel::loader::LoaderHeaderList::avatarShowNamePos()->get(Value(u"res/role/hero.bswf")).toObject();
    ASSERT_TRUE(values);
    EXPECT_EQ(values->getProperty(u"standsPara"), Value(u"stand"));
    EXPECT_EQ(values->getProperty(u"showNamePosY"), Value(-120));
    EXPECT_EQ(values->getProperty(u"noShadow"), Value(true));
}

TEST_F(ResourceQueueRoad, NRequestsOfOneUrlShareTheDownloadsOfTheFreeFetchers) {
    publish("res/same.dat", "shared content");
    auto queue = LoaderManagerII::instance();
    // All fifty are queued before the player runs, so no transfer can end in between and the
    // number of requests depends on the fetchers alone. The callbacks stay separate: with n
    // fetchers there are n requests and still fifty results.
    for (int i = 0; i < 50; ++i) queue->load(Value(u"res/same.dat"), LoaderInfo::BYTE_LOADER, 8, note("same"));
    ASSERT_TRUE(waitFor(50));
    EXPECT_EQ(requestsOf("res/same.dat"), LoaderManagerII::ORDINARY_FETCHERS)
        << "one transfer per free fetcher; the rest wait and share the first to end";
}

TEST_F(ResourceQueueRoad, TheTipManagerLoadsItsTwoResourcesThroughTheQueueOnce) {
    // The path ends in .png, but the content is a movie in the reordered form, so it is a module
    // to load and not a picture.
    publish("res/16.png", ModuleFiles::reordered(movie("project16")));
    publish("res/ui/pt/swf/tips.swf", movie("tips"));
    auto stage = flash::display::Stage::current();
    stage->setSurfaceSize(1000, 600);
    com::jostrel::toplevel::StageReferance::setup(stage);
    // The layers have to be set up before one is asked for by type, as the target's parent and the
    // tip layer are below.
    com::jostrel::ui::LayerManager::Instance()->setup(stage);
    auto tips = com::jostrel::ui::ShowTipManager::Instance();
    tips->setup();

    auto target = flash::create<com::jostrel::ui::core::Component>();
    // The style is the name of a class that no module has defined yet, which is what makes the
    // first roll-over ask for the resources.
    target->setTipStyle(u"kavor.view.tips.OneLineTip");
    target->setTipData(Value(u"a tip"));
    com::jostrel::ui::LayerManager::Instance()->getLayerByType(com::jostrel::ui::LayerManager::GAME_BASE_LAYER)->addChild(target);
    // Sends the event straight to the target, so the test depends on neither a mouse position nor
    // hit testing.
    const auto over = [&] {
        flash::events::MouseEvent e(flash::events::MouseEvent::ROLL_OVER, false);
        target->dispatchEvent(e);
    };
    const auto tipLayer = com::jostrel::ui::LayerManager::Instance()->getLayerByType(com::jostrel::ui::LayerManager::STAGE_TOP_LAYER);
    over();  // the tip view's class is not there yet: the resources are requested
    EXPECT_EQ(tipLayer->numChildren(), 0);
    // The two classes arrive with separate downloads that may end in either order, so both are
    // awaited before the next roll-over.
    ASSERT_TRUE(player.runUntil(
        [] { return ModuleLoader::hasDefinition(u"kavor.view.tips.OneLineTip") && ModuleLoader::hasDefinition(u"asset.project.TipFrame"); },
        20000));
    // Two roll-overs in a row must leave one view on the layer, not two. The requests counted
    // below also stay at one for each resource, after three roll-overs in all.
    over();
    over();
    player.advance(100);
    EXPECT_EQ(tipLayer->numChildren(), 1) << "the next showing builds the view";
    EXPECT_EQ(requestsOf("res/16.png"), 1u);
    EXPECT_EQ(requestsOf("res/ui/pt/swf/tips.swf"), 1u);
}

}  // namespace
