// The stand-in game client module as the build writes it: its classes by name in the domain it
// loads into, statics per domain, the start-up loader's steps and events, the engine's director
// under the stage reference's mouse switch, and the one-line tip under the tip manager.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "com/jostrel/toplevel/StageReferance.h"
#include "com/jostrel/ui/ComponentFactory.h"
#include "com/jostrel/ui/LayerManager.h"
#include "com/jostrel/ui/ShowTipManager.h"
#include "com/jostrel/ui/core/Component.h"
#include "com/jostrel/ui/core/SpriteLayer.h"
#include "com/jostrel/ui/tip/ITip.h"
#include "com/jostrel/utils/ClassUtils.h"
#include "edition/Editions.h"
#include "edition/RunningPreloader.h"
#include "flash/core/Player.h"
#include "flash/core/Utf8.h"
#include "flash/display/Loader.h"
#include "flash/display/Stage.h"
#include "flash/events/MouseEvent.h"
#include "flash/system/LoaderContext.h"

using flash::Value;
using flash::system::ApplicationDomain;

namespace {

const std::filesystem::path kModule = std::filesystem::path(VANDREL_BINARY_DIR) / "standin-movies" / "client" / "2.png";
const std::u16string kVersionSwitch = u"kavor.datas.VersionSwitch";
const std::u16string kStartupLoader = u"kavor.lunch.StartupResourcesLoader";
const std::u16string kDirector = u"com.morvane.game.Director";
const std::u16string kOneLineTip = u"kavor.view.tips.OneLineTip";
const std::u16string kMain = u"kavor.lunch.Kavor";
const std::u16string kConfigParser = u"kavor.lunch.ConfigParaser";
const std::u16string kModuleTypes = u"kavor.datas.UIModuleTypes";

class ClientModuleTest : public ::testing::Test {
protected:
    ClientModuleTest() {
        edition::RunningPreloader::start(edition::Editions::base());
        stage->setScaleMode(u"noScale");
        stage->setSurfaceSize(1000, 600);
        // The preloader's own domain, where the game loads its client and its framework looks classes up.
        ApplicationDomain::setCurrentDomain(domain);
        com::jostrel::utils::ClassUtils::setUiSourceDomain(domain);
    }
    ~ClientModuleTest() override {
        edition::RunningPreloader::start(edition::Editions::base());
        com::jostrel::utils::ClassUtils::setUiSourceDomain(nullptr);
        ApplicationDomain::setCurrentDomain(nullptr);
    }

    // Loads the module from bytes into `domain`, as the game's code-module loader does.
    void load(const std::shared_ptr<ApplicationDomain>& domain) {
        std::ifstream in(kModule, std::ios::binary);
        std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        ASSERT_FALSE(bytes.empty()) << kModule;
        auto loader = flash::create<flash::display::Loader>();
        bool init = false;
        loader->contentLoaderInfo()->addEventListener(u"init", [&init](flash::events::Event&) { init = true; });
        auto context = flash::create<flash::system::LoaderContext>(false, domain);
        context->allowCodeImport = true;
        loader->loadBytes(flash::utils::ByteArray::fromBytes(std::move(bytes)), context);
        ASSERT_TRUE(player.runUntil([&] { return init; }, 5000));
        loaders.push_back(loader);
    }
    static Value staticOf(const std::shared_ptr<ApplicationDomain>& domain, const std::u16string& cls, const std::u16string& name) {
        return domain->getDefinition(cls)->getProperty(name);
    }

    flash::Player player{flash::Player::Clock::Virtual, 25};
    std::shared_ptr<flash::display::Stage> stage = flash::display::Stage::current();
    std::shared_ptr<ApplicationDomain> domain = std::make_shared<ApplicationDomain>();
    std::vector<std::shared_ptr<flash::display::Loader>> loaders;
};

}  // namespace

TEST_F(ClientModuleTest, ItsClassesAreFoundOnceLoadedAndItsStaticsBelongToTheDomainThatDefinedThem) {
    const std::vector<std::u16string> names = {kVersionSwitch, kStartupLoader, kDirector, kOneLineTip, kMain, kConfigParser, kModuleTypes};
    for (const auto& name : names) EXPECT_FALSE(domain->hasDefinition(name));
    load(domain);
    for (const auto& name : names) EXPECT_TRUE(domain->hasDefinition(name)) << flash::toUtf8(name);
    EXPECT_FALSE(staticOf(domain, kConfigParser, u"isInit").toBoolean());
    EXPECT_EQ(staticOf(domain, kModuleTypes, u"CORE"), Value(u"core"));
    EXPECT_EQ(staticOf(domain, kModuleTypes, u"ARMY"), Value(u"army"));

    EXPECT_TRUE(staticOf(domain, kVersionSwitch, u"OUTCITY_3D").toBoolean()) << "3D until someone forces the map";
    const auto loader = staticOf(domain, kStartupLoader, u"instance").toObject();
    ASSERT_TRUE(loader) << "the start-up loader exists before the client is started";
    EXPECT_EQ(loader->getProperty(u"step").toInt32(), 0);
    const auto director = staticOf(domain, kDirector, u"instance").toObject();
    ASSERT_TRUE(director);
    const auto stage3d = director->getProperty(u"stage3d").toObject();
    ASSERT_TRUE(stage3d);
    EXPECT_TRUE(stage3d->getProperty(u"touchableChildren").toBoolean());

    // A second load into the same domain keeps the first classes, and with them their statics.
    domain->getDefinition(kVersionSwitch)->setProperty(u"OUTCITY_3D", Value(false));
    load(domain);
    EXPECT_FALSE(staticOf(domain, kVersionSwitch, u"OUTCITY_3D").toBoolean());
    EXPECT_EQ(staticOf(domain, kStartupLoader, u"instance").toObject(), loader);

    // A module defined anew, as under the next preloader, starts from the defaults.
    auto next = std::make_shared<ApplicationDomain>();
    load(next);
    EXPECT_TRUE(staticOf(next, kVersionSwitch, u"OUTCITY_3D").toBoolean());
    EXPECT_NE(staticOf(next, kStartupLoader, u"instance").toObject(), loader);
    EXPECT_NE(staticOf(next, kDirector, u"instance").toObject(), director);
}

TEST_F(ClientModuleTest, StartUpWalksItsStepsOnceAndAnnouncesTheUiCoreBeforeTheCore) {
    load(domain);
    const auto loader = staticOf(domain, kStartupLoader, u"instance").as<flash::events::EventDispatcher>();
    ASSERT_TRUE(loader);
    std::vector<std::pair<std::u16string, int32_t>> events;
    // The listener must not hold the loader it listens to: the two would keep each other alive.
    for (const char16_t* type : {u"coreUILoadComplete", u"coreSetupLoadComplete"})
        loader->addEventListener(type, [&events, raw = loader.get()](flash::events::Event& e) {
            events.emplace_back(e.type(), raw->getProperty(u"step").toInt32());
        });

    const Value args[] = {Value(flash::newObject()), Value(flash::null), Value(true)};
    loader->callProperty(u"start", args);
    struct Step {
        int32_t step;
        double totalPro, subPro;
        std::u16string item;
    };
    // One step a second; the step after the last item is the ready core.
    for (const auto& s : std::vector<Step>{{1, 0, 0, u"config"}, {2, 10, 0, u"ui"}, {3, 20, 0, u"core"},
                                           {4, 30, 0, u"scene"}, {5, 40, 1, u"scene"}}) {
        EXPECT_EQ(loader->getProperty(u"step").toInt32(), s.step);
        const auto progress = loader->getProperty(u"proObj").toObject();
        ASSERT_TRUE(progress);
        const auto& entries = progress->dynamicProperties();
        ASSERT_EQ(entries.size(), 3u);
        EXPECT_EQ(entries[0], (flash::Object::DynamicEntry{u"totalPro", Value(s.totalPro)})) << s.step;
        EXPECT_EQ(entries[1], (flash::Object::DynamicEntry{u"subPro", Value(s.subPro)})) << s.step;
        EXPECT_EQ(entries[2], (flash::Object::DynamicEntry{u"subProName", Value(s.item)})) << s.step;
        // The templates are read in the last item.
        EXPECT_EQ(loader->callProperty(u"templateProgress").toNumber(), s.step == 4 ? 12 : 0) << s.step;
        player.advance(1000);
    }
    using Seen = std::vector<std::pair<std::u16string, int32_t>>;
    EXPECT_EQ(events, (Seen{{u"coreUILoadComplete", 3}, {u"coreSetupLoadComplete", 5}}));

    // Started once: a later start changes nothing, and the ready loader stays where it is.
    loader->callProperty(u"start", args);
    player.advance(5000);
    EXPECT_EQ(loader->getProperty(u"step").toInt32(), 5);
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(ClientModuleTest, TheStageReferencesMouseSwitchReachesTheDirectorsStage3d) {
    com::jostrel::toplevel::StageReferance::setup(stage);
    load(domain);
    const auto stage3d = staticOf(domain, kDirector, u"instance").toObject()->getProperty(u"stage3d").toObject();
    ASSERT_TRUE(stage3d);
    for (const bool on : {false, true}) {
        com::jostrel::toplevel::StageReferance::setStageMouseChildren(on);
        EXPECT_EQ(stage->mouseChildren(), on);
        EXPECT_EQ(stage3d->getProperty(u"touchableChildren"), Value(on));
    }
}

TEST_F(ClientModuleTest, AOneLineTipIsBuiltByItsNameSizedByItsTextAndNeverCentred) {
    using com::jostrel::ui::LayerManager;
    com::jostrel::toplevel::StageReferance::setup(stage);
    LayerManager::Instance()->setup(stage);
    com::jostrel::ui::ShowTipManager::Instance()->setup();
    load(domain);

    // The size follows the text as soon as the data is set; one line keeps one height.
    const auto probe = com::jostrel::ui::ComponentFactory::Instance()->creat(kOneLineTip);
    auto* tip = dynamic_cast<com::jostrel::ui::tip::ITip*>(probe.get());
    ASSERT_TRUE(tip);
    const auto view = tip->asDisplayObject();
    tip->setTipData(Value(u"Ouro"));
    const double shortWidth = view->width(), height = view->height();
    EXPECT_GT(shortWidth, 0);
    EXPECT_GT(height, 0);
    std::u16string wide = u"Ouro";
    for (int words = 0; words < 500 && view->width() <= 880; ++words) {
        wide += u" mais ouro";
        tip->setTipData(Value(wide));
    }
    ASSERT_GT(view->width(), 880);
    ASSERT_LT(view->width(), 1000);
    EXPECT_EQ(view->height(), height);
    EXPECT_EQ(tip->tipData(), Value(wide));

    // A placed top tip wider than 860 over a target at the left edge: shifted to start at 0 where
    // any other style would stand centred on the stage.
    auto target = flash::create<com::jostrel::ui::core::Component>();
    target->beginChanges();
    target->setWidth(100);
    target->setHeight(20);
    target->setTipStyle(kOneLineTip);
    target->setTipDirctions(u"0");
    target->setTipData(Value(wide));
    target->commitChanges();
    target->setIsFollowMouse(false);
    target->move(0, 300);
    LayerManager::Instance()->getLayerByType(LayerManager::GAME_BASE_LAYER)->addChild(target);
    flash::events::MouseEvent over(flash::events::MouseEvent::ROLL_OVER, false);
    target->dispatchEvent(over);

    const auto container = LayerManager::Instance()->getLayerByType(LayerManager::STAGE_TOP_LAYER);
    ASSERT_GT(container->numChildren(), 0);
    const auto shown = container->getChildAt(container->numChildren() - 1);
    ASSERT_TRUE(dynamic_cast<com::jostrel::ui::tip::ITip*>(shown.get()));
    EXPECT_EQ(shown->className(), kOneLineTip);
    EXPECT_EQ(shown->width(), view->width());
    EXPECT_EQ(shown->x(), 0) << "centred it would stand at " << (1000 - shown->width()) / 2;
    EXPECT_EQ(shown->y(), std::floor(300 - shown->height() + 0.5));
}
