// A second game start in the same process, for every edition: the first run is ended at each phase
// of both roads, by an unload of its movie (as the host does when it goes back to its start screen)
// or by a newer preloader's start beside it. Nothing of the ended run may stay on the stage, hide
// the cursor, keep a listener, timer or delayed call, or hear its client; the new run then reaches
// the client's ready core on the road of a first start.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "Loading.h"
#include "edition/Editions.h"
#include "edition/RunningPreloader.h"
#include "flash/core/Utf8.h"
#include "flash/display/DisplayObjectContainer.h"
#include "flash/display/Loader.h"
#include "flash/display/MovieClip.h"
#include "flash/display/Stage.h"
#include "flash/events/Event.h"
#include "flash/events/EventDispatcher.h"
#include "flash/events/MouseEvent.h"
#include "flash/ui/InputDriver.h"
#include "flash/ui/Mouse.h"
#include "gameserver/LoginReply.h"
#include "gameserver/ResourceSite.h"
#include "gameserver/VersionTables.h"
#include "loading/MaxLoading.h"
#include "loading/MaxLoadingII.h"
#include "loading/SmallLoading.h"
#include "preloader/LaunchFixture.h"
#include "preloader/LoginPreload.h"
#include "preloader/NormalLuncher.h"
#include "preloader/RegisterLuncher.h"
#include "register/ChooseView.h"
#include "register/MainFigureView.h"
#include "register/TwoStepFigureView.h"
#include "com/jostrel/ui/controls/BaseButton.h"
#include "com/jostrel/ui/controls/IconButton.h"
#include "com/jostrel/ui/text/FilterFrameText.h"
#include "standin/client/ClientRecord.h"
#include "standin/client/kavor/lunch/StartupResourcesLoader.h"
#include "support/RegisterFieldsOf.h"

namespace edition {
void PrintTo(EditionId id, std::ostream* out) {
    *out << launchtest::nameOf(id);
}
}  // namespace edition

namespace {

using edition::EditionId;
using flash::display::DisplayObject;
using flash::display::Stage;
using launchtest::LaunchFixture;
using preloader::RegisterLuncher;
using Road = Loading::Road;

// Where the first run stands when it ends.
enum class Phase {
    AccountCheck,   // the account check is out
    QueueWait,      // the login queue view shows the player's place
    VersionTables,  // the small view shows while the version tables load
    SmallView,      // the big screen's module and picture load behind the small view
    BigScreen,      // the big loading screen shows (with the mole game in lineage B), the client downloads
    ClientBoot,     // the client has started and the screen mirrors its start-up
    CreationPanel,  // a new character exists; the client's progress shows inside the creation screen
    Preload,        // a new player creates a character while the client preloads behind the screen
};
enum class End { Unload, NewerStart };

const char* nameOf(Phase phase) {
    static const char* const names[] = {"AccountCheck", "QueueWait", "VersionTables", "SmallView",
                                        "BigScreen",    "ClientBoot", "CreationPanel", "Preload"};
    return names[static_cast<int>(phase)];
}

bool newPlayerPhase(Phase phase) {
    return phase == Phase::CreationPanel || phase == Phase::Preload;
}

// The editions in the order of the server's platforms: each platform runs one of them.
const std::vector<EditionId> kByPlatform = {EditionId::PortugueseA, EditionId::TurkishA,  EditionId::EnglishA,
                                            EditionId::PortugueseB, EditionId::EnglishB,  EditionId::EnglishB2};

gameserver::ServerConfig serverByEdition() {
    gameserver::ServerConfig config;
    config.account = gameserver::Account{"ana", "secret"};
    for (size_t i = 0; i < kByPlatform.size(); ++i) {
        const auto& e = edition::Editions::get(kByPlatform[i]);
        if (e.lineage == edition::Lineage::B) config.platforms[i].lineage = gameserver::Lineage::B;
        config.platforms[i].language = flash::toUtf8(e.language);
        config.platforms[i].registerFields = testsupport::registerFieldsOf(e.id);
    }
    return config;
}

// What lives in the world outside the preloader: the stage's children, the stage's listeners, the
// objects that hear broadcasts, the player's due timers and the cursor.
struct World {
    std::vector<const DisplayObject*> stageChildren;
    std::map<std::u16string, bool> stageHears;
    std::map<std::u16string, size_t> broadcastHearers;
    size_t timers = 0;
    bool cursorShown = true;

    bool operator==(const World&) const = default;
};

const std::vector<std::u16string> kStageTypes = {
    u"resize", u"mouseDown", u"mouseUp", u"mouseMove", u"click", u"mouseWheel", u"keyDown", u"keyUp",
    u"enterFrame", u"exitFrame", u"render", u"fullScreen", u"added", u"removed", u"focusIn", u"focusOut"};
const std::vector<std::u16string> kBroadcasts = {u"enterFrame", u"exitFrame", u"frameConstructed",
                                                 u"render",     u"activate",  u"deactivate"};

World worldNow() {
    World w;
    const auto stage = Stage::current();
    for (int32_t i = 0; i < stage->numChildren(); ++i) w.stageChildren.push_back(stage->getChildAt(i).get());
    for (const auto& type : kStageTypes) w.stageHears[type] = stage->hasEventListener(type);
    for (const auto& type : kBroadcasts) w.broadcastHearers[type] = flash::events::EventDispatcher::broadcastTargets(type).size();
    w.timers = flash::Player::current().pendingTimers();
    w.cursorShown = flash::ui::Mouse::isVisible();
    return w;
}

std::string describe(const World& w) {
    std::string out = "stage children " + std::to_string(w.stageChildren.size()) + ", hears";
    for (const auto& [type, on] : w.stageHears)
        if (on) out += " " + flash::toUtf8(type);
    out += ", broadcasts";
    for (const auto& [type, n] : w.broadcastHearers) out += " " + flash::toUtf8(type) + "=" + std::to_string(n);
    out += ", timers " + std::to_string(w.timers) + ", cursor " + (w.cursorShown ? "shown" : "hidden");
    return out;
}

void PrintTo(const World& w, std::ostream* out) {
    *out << describe(w);
}
void PrintTo(Phase phase, std::ostream* out) {
    *out << nameOf(phase);
}
void PrintTo(End end, std::ostream* out) {
    *out << (end == End::Unload ? "unload" : "newer start");
}

using Case = std::tuple<Phase, EditionId, End>;

class PreloaderRestart : public LaunchFixture, public ::testing::WithParamInterface<Case> {
protected:
    PreloaderRestart() : LaunchFixture(serverByEdition()) { standin::ClientRecord::reset(); }

    Phase phase() const { return std::get<0>(GetParam()); }
    EditionId editionId() const { return std::get<1>(GetParam()); }
    End end() const { return std::get<2>(GetParam()); }
    std::string platformId() const {
        for (size_t i = 0; i < kByPlatform.size(); ++i)
            if (kByPlatform[i] == editionId()) return gameserver::defaultPlatforms()[i].id;
        return {};
    }
    launchtest::Params params() const {
        auto p = pageParams(platformId());
        p.erase(u"http");  // this server listens without TLS
        return p;
    }

    std::shared_ptr<RegisterLuncher> newPlayerRoad() const {
        return launcher() ? std::dynamic_pointer_cast<RegisterLuncher>(launcher()->newPlayerRoad()) : nullptr;
    }
    std::shared_ptr<preloader::NormalLuncher> boot() const { return launcher() ? launcher()->boot() : nullptr; }

    // Runs the first run to the phase, making a character on the way where the phase needs one.
    bool runToPhase() {
        using Boot = preloader::NormalLuncher::State;
        const bool b = !edition::lineageA();
        switch (phase()) {
            case Phase::AccountCheck: return runTo(Road::AccountCheck);
            case Phase::QueueWait: return runTo(Road::Queued);
            case Phase::VersionTables: return runTo(Road::VersionTables);
            case Phase::SmallView:
                return player.runUntil([&] {
                    const auto r = launcher() ? launcher()->road() : Road::Created;
                    return (r == Road::NormalUI || r == Road::LoadingBg || r == Road::SmallExit) &&
                           shownOnStage<loading::SmallLoading>();
                }, 20000);
            case Phase::BigScreen:
                // The client's module comes late, so that the screen shows before the client starts.
                holdClientModule();
                return player.runUntil([&] {
                    const auto screen = shownOnStage<loading::MaxLoading>();
                    return boot() && (boot()->state() == Boot::CodeModule || boot()->state() == Boot::Pack) && screen &&
                           (!b || screen->game());
                }, 20000);
            case Phase::ClientBoot:
                return player.runUntil([&] {
                    return boot() && boot()->state() == Boot::Mirroring && standin::ClientRecord::last().has(u"start");
                }, 20000);
            case Phase::Preload:
                return player.runUntil([&] {
                    return newPlayerRoad() && newPlayerRoad()->state() == RegisterLuncher::State::Creating &&
                           preloader::LoginPreload::clientStarted() && !standin::ClientRecord::last().has(u"coreUILoadComplete");
                }, 20000);
            case Phase::CreationPanel: {
                if (!player.runUntil([&] { return newPlayerRoad() && newPlayerRoad()->state() == RegisterLuncher::State::Creating; }, 20000))
                    return false;
                player.advance(500);
                createCharacter(newPlayerRoad()->creationView());
                return player.runUntil([&] {
                    return newPlayerRoad() && newPlayerRoad()->state() == RegisterLuncher::State::Booting &&
                           loading::MaxLoadingII::Instance()->clip() && loading::MaxLoadingII::Instance()->clip()->stage();
                }, 20000);
            }
        }
        return false;
    }

    std::string clientModule() const {
        const auto config = serverByEdition();
        for (size_t i = 0; i < kByPlatform.size(); ++i)
            if (kByPlatform[i] == editionId()) return gameserver::VersionTables::resourceRoot(config.platforms[i]) + "2.png";
        return {};
    }
    void holdClientModule() { breakFile(clientModule(), gameserver::Fault::delayed(std::chrono::milliseconds(1500))); }
    void releaseClientModule() {
        for (const auto& served : server.resources().filesUnder(clientModule()))
            server.clearFault(served.path == clientModule() ? gameserver::ResourceSite::versionedPath(served.path, served.md5) : served.path);
        server.clearFault(clientModule());
    }

    // A display of the class among the stage's children; asking a singleton for it would make one.
    template <class T>
    static std::shared_ptr<T> shownOnStage() {
        const auto stage = Stage::current();
        for (int32_t i = 0; i < stage->numChildren(); ++i)
            if (auto found = std::dynamic_pointer_cast<T>(stage->getChildAt(i))) return found;
        return nullptr;
    }

    void tapOn(const DisplayObject& object) {
        const auto box = object.getBounds(Stage::current());
        input.tap(box->x + box->width / 2, box->y + box->height / 2);
    }
    // Types a name on the edition's screen and confirms it.
    void createCharacter(const std::shared_ptr<DisplayObject>& view) {
        const std::u16string name = u"Novax";
        if (auto onePage = std::dynamic_pointer_cast<register_::MainFigureView>(view)) {
            tapOn(*onePage->nameTxt());
            onePage->nameTxt()->setSelection(0, onePage->nameTxt()->length());
            input.key(8);
            input.type(name);
            tapOn(*onePage->confirmBtn());
            return;
        }
        if (auto twoStep = std::dynamic_pointer_cast<register_::TwoStepFigureView>(view)) {
            tapOn(*twoStep->chooseView()->confirmBtn());
            player.advance(900);
            input.type(name);
            input.key(13);
            return;
        }
        ADD_FAILURE() << "no way to create a character on this screen";
    }

    // The first run's own displays on the stage: every child but the movies' loaders.
    std::vector<std::weak_ptr<DisplayObject>> runDisplays() const {
        std::vector<std::weak_ptr<DisplayObject>> out;
        const auto stage = Stage::current();
        for (int32_t i = 0; i < stage->numChildren(); ++i)
            if (auto child = stage->getChildAt(i); !std::dynamic_pointer_cast<flash::display::Loader>(child)) out.push_back(child);
        return out;
    }

    // What a client that was started still does after its run ended: its announcements, as its
    // timer would send them.
    static void announce(const std::weak_ptr<kavor::lunch::StartupResourcesLoader>& client) {
        const auto loader = client.lock();
        if (!loader) return;
        for (const auto& type : {kavor::lunch::StartupResourcesLoader::CORE_UI_LOAD_COMPLETE,
                                 kavor::lunch::StartupResourcesLoader::CORE_SETUP_LOAD_COMPLETE}) {
            flash::events::Event event(type);
            loader->dispatchEvent(event);
        }
    }

    // What was on its way to the server when the run ended has arrived there.
    static void settleWire() { std::this_thread::sleep_for(std::chrono::milliseconds(100)); }

    // The requests whose path holds the text, from the n-th on.
    size_t requestsFor(const std::string& part, size_t from = 0) const {
        const auto all = server.requests().all();
        size_t n = 0;
        for (size_t i = from; i < all.size(); ++i) n += all[i].path.find(part) != std::string::npos;
        return n;
    }

    flash::ui::InputDriver input{Stage::current()};
};

}  // namespace

TEST_P(PreloaderRestart, NothingOfTheEndedRunOutlivesItAndTheNewRunTakesTheRoadOfAFirstStart) {
    const std::string label = std::string(nameOf(phase())) + " " + launchtest::nameOf(editionId()) +
                              (end() == End::Unload ? " unloaded" : " newer start");
    const World before = worldNow();
    if (newPlayerPhase(phase())) server.accounts().update("ana", [](gameserver::GameAccount& a) { a.hasCharacter = false; });
    if (phase() == Phase::QueueWait) server.accounts().setLoginScript("ana", {gameserver::LoginReply::queue(350, 90000, 900), gameserver::LoginReply::success()});
    ASSERT_TRUE(start(editionId(), params())) << label;
    ASSERT_TRUE(runToPhase()) << label << ": the first run never stood there (road "
                              << (launcher() ? int(launcher()->road()) : -1) << ", boot " << (boot() ? int(boot()->state()) : -1)
 << ")";

    releaseClientModule();
    // The lineage-B mole game hears the pointer: a press and a release land on it.
    input.press(500, 300);
    input.release(500, 300);
    player.advance(100);
    const auto shown = runDisplays();
    // The client that this run started, if it got that far.
    const bool clientStarted = standin::ClientRecord::last().has(u"paras") || standin::ClientRecord::last().has(u"lunch");
    const std::weak_ptr<kavor::lunch::StartupResourcesLoader> oldClient =
        clientStarted ? kavor::lunch::StartupResourcesLoader::instance() : nullptr;
    const bool newPlayerAgain = phase() == Phase::Preload;  // the character was made in the other one
    standin::ClientRecord::reset();

    if (end() == End::Unload) {
        // As the host's unload: the movie unloaded and stopped, its loader off the stage.
        loader->unloadAndStop();
        Stage::current()->removeChild(loader);
        loader.reset();
        // The client's own timer may still walk its steps: it is the client's, not the run's.
        World expected = before;
        if (const auto walking = oldClient.lock(); walking && walking->walking()) ++expected.timers;
        EXPECT_EQ(worldNow(), expected) << label << ": right after the unload";
        settleWire();
        const size_t requestsAtEnd = server.requests().all().size();
        input.press(500, 300);
        input.release(500, 300);
        announce(oldClient);
        player.runUntil([] { return false; }, 6000);
        settleWire();
        EXPECT_EQ(worldNow(), before) << label << ": after the ended run's time";
        const auto asked = server.requests().all();
        std::string late;
        for (size_t i = requestsAtEnd; i < asked.size(); ++i) late += " " + asked[i].path;
        EXPECT_EQ(asked.size(), requestsAtEnd) << label << ": the ended run went on asking:" << late;
        ASSERT_TRUE(start(editionId(), params())) << label;
    } else {
        ASSERT_TRUE(start(editionId(), params(), Earlier::KeptLoaded)) << label;
        ASSERT_TRUE(runPast(Road::Started)) << label;
        EXPECT_TRUE(flash::ui::Mouse::isVisible()) << label << ": the cursor stays hidden";
        input.press(500, 300);
        input.release(500, 300);
    }
    const size_t requestsOfNewRun = server.requests().all().size();
    // The ended run's client goes on: it announces its cores while the new run sets its own
    // client up (its preload or its boot has begun).
    ASSERT_TRUE(player.runUntil([&] { return launcher() && (launcher()->road() == Road::NewPlayer || boot()); }, 30000))
        << label;
    announce(oldClient);

    // The new run reaches the client's ready core on the road of a first start.
    const auto& client = standin::ClientRecord::last();
    if (newPlayerAgain) {
        ASSERT_TRUE(player.runUntil([&] { return client.has(u"start") && client.coreReady() && newPlayerRoad(); }, 30000))
            << label;
        EXPECT_EQ(client.road, (std::vector<std::u16string>{u"paras", u"start", u"coreUILoadComplete", u"coreSetupLoadComplete"}))
            << label;
        if (edition::current().launcher.preloadsFurtherModules) {
            EXPECT_TRUE(player.runUntil([&] { return requestsFor("5.png", requestsOfNewRun) > 0; }, 10000))
                << label << ": the client's further modules never came";
        }
    } else {
        // The boot ends with the client's ready core, the big loading screen hidden.
        ASSERT_TRUE(player.runUntil(
            [&] { return client.has(u"start") && client.coreReady() && launcher()->road() == Road::ClientBoot && !boot(); },
            30000))
            << label << ": road " << (launcher() ? int(launcher()->road()) : -1) << ", boot "
            << (boot() ? int(boot()->state()) : -1) << ", " << (uncaught.empty() ? "" : uncaught.back());
        EXPECT_EQ(client.road,
                  (std::vector<std::u16string>{u"lunch", u"paras", u"start", u"coreUILoadComplete", u"coreSetupLoadComplete"}))
            << label;
        EXPECT_TRUE(client.sawConfig && client.sawUserInfo) << label;
        EXPECT_TRUE(flash::ui::Mouse::isVisible()) << label << ": the cursor hidden after the client's ready core";
    }
    EXPECT_FALSE(client.parasLackedConfig) << label << ": the client read no config";
    for (const auto& display : shown)
        if (const auto left = display.lock()) {
            EXPECT_FALSE(left->stage()) << label << ": a display of the ended run stays on the stage";
        }
    EXPECT_TRUE(uncaught.empty()) << label << ": " << uncaught.front();

    // Once every movie is unloaded, the world is as it was before the first start.
    for (const auto& kept : keptLoaders) {
        kept->unloadAndStop();
        Stage::current()->removeChild(kept);
    }
    keptLoaders.clear();
    loader->unloadAndStop();
    Stage::current()->removeChild(loader);
    loader.reset();
    player.advance(6000);
    EXPECT_EQ(worldNow(), before) << label << ": after both runs";
}

INSTANTIATE_TEST_SUITE_P(
    PhasesByEdition, PreloaderRestart,
    ::testing::Combine(::testing::Values(Phase::AccountCheck, Phase::QueueWait, Phase::VersionTables, Phase::SmallView,
                                         Phase::BigScreen, Phase::ClientBoot, Phase::CreationPanel, Phase::Preload),
                       ::testing::ValuesIn(kByPlatform), ::testing::Values(End::Unload, End::NewerStart)),
    [](const ::testing::TestParamInfo<Case>& info) {
        return std::string(nameOf(std::get<0>(info.param))) + "_" + launchtest::nameOf(std::get<1>(info.param)) + "_" +
               (std::get<2>(info.param) == End::Unload ? "Unload" : "NewerStart");
    });
