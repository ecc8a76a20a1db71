// The road of the loading screens' art: the big loading screen of a lineage-B edition asks the
// stand-in server for "mainloading" in the language's UI folder and for "18.png" at the resource
// root over loopback HTTP, builds itself, shows itself and opens its doctor frame.
#include <gtest/gtest.h>

#include "com/jostrel/ui/ComponentSetting.h"
#include "flash/core/Utf8.h"
#include "flash/display/MovieClip.h"
#include "gameserver/GameServer.h"
#include "gameserver/RequestLog.h"
#include "loading/LoadingArt.h"
#include "loading/MaxLoading.h"
#include "loading/MaxLoadingII.h"
#include "preloader/loading/LoadingFixture.h"

namespace {

using edition::EditionId;
using loading::MaxLoading;

TEST(LoadingArtRoad, TheScreensFetchTheirModulesFromTheStandInServer) {
    gameserver::GameServer server{gameserver::ServerConfig{}};
    server.start();
    loading_test::LoadingFixture f(EditionId::PortugueseB);
    f.player.setIoWait(20);
    // Relative addresses start at the resource root that the config names.
    com::jostrel::ui::ComponentSetting::CLIENT_BASE = flash::Value(flash::fromUtf8(server.gameDirectoryAddress("br") + "res/"));
    auto screen = MaxLoading::Instance();
    screen->show(f.stage);
    ASSERT_TRUE(f.runUntil([&] { return screen->parent() != nullptr; }, 10000));
    EXPECT_EQ(server.requests().countOf("/br/s1/res/ui/pt/swf/mainloading.swf"), 1u);
    f.tapOn(loading::LoadingArt::child<flash::display::DisplayObject>(screen->clip().get(), u"doctor"));
    ASSERT_TRUE(f.runUntil([&] { return screen->doctorFrame() != nullptr; }, 10000));
    EXPECT_EQ(server.requests().countOf("/br/s1/res/18.png"), 1u);
    screen->hide();

    auto panel = loading::MaxLoadingII::Instance();
    ASSERT_TRUE(f.runUntil([&] { return panel->clip() != nullptr; }, 10000));
    EXPECT_EQ(server.requests().countOf("/br/s1/res/ui/pt/swf/mainloadingii.swf"), 1u);
    panel->hide();
    server.stop();
}

}  // namespace
