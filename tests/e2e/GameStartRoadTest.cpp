// The app's main road end to end, for each of the six editions against the stand-in server over
// TLS: the picker, the login page, the edition the host picks by the server's preloader, the real
// preloader's login, version tables, small and big loading screens and the client boot up to the
// client's ready core; the big loading screen as the player sees it during the boot; a second
// start of the app, which finds the first start's downloads in the caches; and a game that the
// host leaves for its start screen during the boot, then starts on another platform.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "com/jostrel/ui/ComponentFactory.h"
#include "com/jostrel/ui/ComponentModel.h"
#include "e2e/HostLaunchFixture.h"
#include "edition/Editions.h"
#include "edition/RunningPreloader.h"
#include "flash/core/Utf8.h"
#include "flash/display/MovieClip.h"
#include "flash/display/Stage.h"
#include "flash/ui/Mouse.h"
#include "gameserver/VersionTables.h"
#include "loading/MaxLoading.h"
#include "preloader/NormalLuncher.h"
#include "standin/client/ClientRecord.h"
#include "support/EditionMovies.h"
#include "support/TestPaths.h"

using preloader::NormalLuncher;

namespace {

class GameStartRoad : public e2etest::HostLaunchFixture {
protected:
    GameStartRoad() { standin::ClientRecord::reset(); }
    // Picks the platform and runs until the client boot mirrors the client's own start-up.
    bool playToTheBoot(size_t platform) {
        standin::ClientRecord::reset();
        return play(platform, [&] {
            auto l = launcher();
            auto boot = l ? l->boot() : nullptr;
            return boot && boot->state() == NormalLuncher::State::Mirroring;
        }, 60000);
    }
    bool runToTheReadyCore() {
        return player.runUntil([] { return standin::ClientRecord::last().coreReady(); }, 60000);
    }
    // Bytes of the answers under the platform's resource root.
    size_t resourceBytes(const gameserver::Platform& p) const {
        size_t sum = 0;
        for (const auto& r : server->requests().all())
            if (r.path.starts_with(gameserver::VersionTables::resourceRoot(p))) sum += r.bytesSent;
        return sum;
    }
};

}  // namespace

TEST_F(GameStartRoad, EachEditionLogsInAndBootsTheClientToItsReadyCoreBehindTheBigLoadingScreen) {
    ASSERT_FALSE(testsupport::editionsRoot().empty());
    for (size_t i = 0; i < e2etest::kByPlatform.size(); ++i) {
        const auto& e = edition::Editions::get(e2etest::kByPlatform[i]);
        const std::string label = flash::toUtf8(e.code) + " on " + platforms[i].id;
        server->clearRequests();
        ASSERT_TRUE(playToTheBoot(i)) << label << "\n" << dump();
        // The big loading screen while the boot mirrors the client.
        const auto screen = loading::MaxLoading::Instance();
        ASSERT_TRUE(screen->parent()) << label;
        player.advance(1500);
        screenshot("big-loading-" + flash::toUtf8(e.code) + ".png");

        ASSERT_TRUE(runToTheReadyCore()) << label << "\n" << dump();
        const auto& client = standin::ClientRecord::last();
        EXPECT_EQ(client.road, (std::vector<std::u16string>{u"lunch", u"paras", u"start", u"coreUILoadComplete",
                                                            u"coreSetupLoadComplete"}))
            << label;
        EXPECT_TRUE(client.sawConfig && client.sawUserInfo) << label;
        ASSERT_TRUE(player.runUntil([&] { return screen->isHidden(); }, 1000)) << label;
        // The pack's styles are the factory's; nothing went wrong on the way.
        EXPECT_TRUE(com::jostrel::ui::ComponentFactory::Instance()->model()->getSet(u"lightFilter")) << label;
        EXPECT_TRUE(uncaughtLines().empty()) << label << "\n" << dump();
        EXPECT_TRUE(server->errorReports().received().empty()) << label;
    }
}

// At the two light resolutions the host scales the game: the stage is the app's own movie size,
// fitted whole into the surface, so the game's screens show whole (the Doctor button and the item
// progress text of the big loading screen too) and a tap lands where it shows.
TEST_F(GameStartRoad, InScaledModeTheWholeBigLoadingScreenShows) {
    ASSERT_TRUE(playToTheBoot(0)) << dump();
    const auto screen = loading::MaxLoading::Instance();
    auto stage = flash::display::Stage::current();
    struct Case {
        int32_t resHeight, width, height;
    };
    for (const Case& c : std::vector<Case>{{-480, 853, 480}, {-540, 960, 540}}) {
        main()->display().resHeight = c.resHeight;
        main()->display().applyResolution();
        player.advance(500);
        const std::string label = std::to_string(c.width) + "x" + std::to_string(c.height);
        ASSERT_TRUE(screen->clip() && screen->parent()) << label;
        ASSERT_EQ(stage->surfaceWidth(), c.width) << label;
        ASSERT_EQ(stage->scaleMode(), u"showAll") << label;
        EXPECT_EQ(stage->stageWidth(), 1280) << label;
        EXPECT_EQ(stage->stageHeight(), 720) << label;
        const std::u16string logged = u"superfície " + flash::ascii(label) + u", interface do jogo 1280x720 (escalada)";
        const auto& lines = main()->lines().lines();
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::u16string& l) { return l.ends_with(logged); }))
            << dump();
        for (const char16_t* name : {u"doctor", u"childLoadPro"}) {
            auto part = screen->clip()->getChildByName(name);
            ASSERT_TRUE(part) << flash::toUtf8(name);
            const auto box = part->getBounds(stage);
            double x0, y0, x1, y1;
            stage->stageToSurface().apply(box->x, box->y, x0, y0);
            stage->stageToSurface().apply(box->x + box->width, box->y + box->height, x1, y1);
            EXPECT_TRUE(x0 >= 0 && y0 >= 0 && x1 <= c.width && y1 <= c.height)
                << flash::toUtf8(name) << " at " << x0 << "," << y0 << " to " << x1 << "," << y1 << " on " << label;
        }
        screenshot("big-loading-scaled-" + label + ".png");
    }
}

TEST_F(GameStartRoad, ASecondStartOfTheAppFindsTheFirstStartsDownloadsInTheCaches) {
    const auto& br = platforms[0];
    std::vector<size_t> all, probe, resources;
    std::vector<std::string> fetched;  // of the resource root, by the last start
    for (int start = 0; start < 3; ++start) {
        server->clearRequests();
        if (start > 0) {
            shell.restartSoon();
            ASSERT_TRUE(player.runUntil([&] { return shell.starts() == start + 1 && main(); }, 10000));
        }
        ASSERT_TRUE(playToTheBoot(0)) << start << "\n" << dump();
        ASSERT_TRUE(runToTheReadyCore()) << start;
        player.advance(2000);  // the local store writes one file per frame
        all.push_back(server->requests().bytesSent());
        // The host's version probe reads the server's whole preloader at every start, by design.
        probe.push_back(0);
        for (const auto& r : server->requests().of("/" + br.id + "/s1/Loading.swf")) probe.back() += r.bytesSent;
        resources.push_back(resourceBytes(br));
        fetched.clear();
        for (const auto& r : server->requests().all())
            if (r.path.starts_with(gameserver::VersionTables::resourceRoot(br))) fetched.push_back(r.path);
    }
    for (int start = 0; start < 3; ++start)
        std::printf("start %d: %zu bytes downloaded, %zu of them the host's version probe, %zu resource files\n", start + 1,
                    all[start], probe[start], resources[start]);
    RecordProperty("first_start_bytes", std::to_string(all[0]));
    RecordProperty("second_start_bytes", std::to_string(all[1]));
    // Only the background, which every start asks for with its own rnd, comes again: the screen's
    // module, the client module and the pack come from the caches.
    EXPECT_LT(resources[1], resources[0]);
    EXPECT_EQ(resources[2], resources[1]);
    ASSERT_EQ(fetched.size(), 1u);
    EXPECT_NE(fetched[0].find("background"), std::string::npos) << fetched[0];
    EXPECT_LT(all[1], all[0]);
}

// The older Portuguese edition is left at its client boot (its big loading screen shows, the mole
// game hides the cursor) for the start screen, then the base edition starts on its own platform:
// nothing of the first game stays over the host's menu or the new launcher, the cursor is back,
// and the new game reaches its client's ready core.
TEST_F(GameStartRoad, AGameLeftForTheStartScreenDuringItsBootLeavesNothingOverTheNextGame) {
    const size_t older = 3, base = 0;
    ASSERT_EQ(e2etest::kByPlatform[older], edition::EditionId::PortugueseB);
    ASSERT_TRUE(playToTheBoot(older)) << dump();
    const auto stage = flash::display::Stage::current();
    std::vector<std::weak_ptr<flash::display::DisplayObject>> firstGame;
    for (int32_t i = 0; i < stage->numChildren(); ++i) {
        const auto child = stage->getChildAt(i);
        // The app's own movie, its loader and its two layers are the host's.
        const bool host = child == main()->gameLayer() || child == main()->uiLayer() || child.get() == main()->parent();
        if (!host) firstGame.push_back(child);
    }
    ASSERT_FALSE(firstGame.empty());
    ASSERT_FALSE(flash::ui::Mouse::isVisible()) << "the mole game's stick stands in for the cursor";

    main()->showMenu(u"");
    EXPECT_TRUE(flash::ui::Mouse::isVisible());
    for (const auto& shown : firstGame) {
        if (auto left = shown.lock()) {
            EXPECT_FALSE(left->stage()) << "a display of the first game stays on the stage";
        }
    }

    ASSERT_TRUE(playToTheBoot(base)) << dump();
    for (const auto& shown : firstGame) {
        if (auto left = shown.lock()) {
            EXPECT_FALSE(left->stage());
        }
    }
    EXPECT_TRUE(flash::ui::Mouse::isVisible());
    ASSERT_TRUE(runToTheReadyCore()) << dump();
    EXPECT_EQ(stage->getChildAt(stage->numChildren() - 1), main()->uiLayer()) << "the host's interface stays on top";
    EXPECT_TRUE(uncaughtLines().empty()) << dump();
}
