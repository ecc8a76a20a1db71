/*
 * Follows the application object through a back key press, its idle and background settings, and
 * exit. A back key press is sent as a cancelable KEY_DOWN event; unless a listener prevents it,
 * the application exits with code 0 and the player is asked to quit. The application is one shared
 * instance, so the fixture resets it around each test.
 */
#include <gtest/gtest.h>

#include "flash/core/Error.h"
#include "flash/core/Player.h"
#include "flash/desktop/NativeApplication.h"
#include "flash/events/KeyboardEvent.h"

using flash::desktop::NativeApplication;
using flash::events::KeyboardEvent;

namespace {
class NativeApplicationTest : public ::testing::Test {
protected:
    // Runs once both members exist, and the destructor's reset runs before either is gone, so no
    // listener or setting passes from one test to the next.
    NativeApplicationTest() { app->reset(); }
    ~NativeApplicationTest() override { app->reset(); }
    flash::Player player;
    std::shared_ptr<NativeApplication> app = NativeApplication::nativeApplication();
};
}  // namespace

TEST_F(NativeApplicationTest, TheBackKeyLeavesTheAppUnlessPrevented) {
    EXPECT_EQ(app, NativeApplication::nativeApplication());
    uint32_t seen = 0;
    bool cancelable = false;
    const auto handle = app->addEventListener(KeyboardEvent::KEY_DOWN, [&](flash::events::Event& e) {
        auto& key = static_cast<KeyboardEvent&>(e);
        seen = key.keyCode();
        cancelable = key.cancelable();
        if (key.keyCode() == NativeApplication::BACK_KEY_CODE) {
            key.preventDefault();
            key.stopImmediatePropagation();
        }
    });
    // False means a listener prevented the default, so neither the quit request nor an exit code
    // is set.
    EXPECT_FALSE(app->pressBackKey());
    EXPECT_EQ(seen, 16777238u);
    EXPECT_TRUE(cancelable);
    EXPECT_FALSE(player.quitRequested());
    EXPECT_FALSE(app->exitCode());

    app->removeEventListener(KeyboardEvent::KEY_DOWN, handle);
    EXPECT_TRUE(app->pressBackKey());
    EXPECT_TRUE(player.quitRequested());
    EXPECT_EQ(app->exitCode(), 0);
}

TEST_F(NativeApplicationTest, KeepsAwakeRunsInTheBackgroundAndExits) {
    EXPECT_EQ(app->systemIdleMode(), u"normal");
    app->setSystemIdleMode(u"keepAwake");
    EXPECT_EQ(app->systemIdleMode(), u"keepAwake");
    EXPECT_THROW(app->setSystemIdleMode(u"asleep"), flash::ArgumentError);
    app->setExecuteInBackground(true);
    EXPECT_TRUE(app->executeInBackground());
    app->exit(3);
    EXPECT_EQ(app->exitCode(), 3);
    EXPECT_TRUE(player.quitRequested());
}
