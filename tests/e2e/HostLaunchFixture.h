// The app started by its host against the stand-in server over TLS, each platform's server running
// one of the real preloader editions (its preloader size and the files of its lineage); picks a
// platform and runs until its launcher stands at a step.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Loading.h"
#include "edition/EditionId.h"
#include "flash/core/Player.h"
#include "gameserver/GameServer.h"
#include "host/Main.h"
#include "standin/app/AppShell.h"
#include "support/TestPaths.h"

namespace e2etest {

// The editions in the order of the host's platforms: each platform's server runs one of them.
extern const std::vector<edition::EditionId> kByPlatform;
// Every platform also has a new account without a character, "new-<id>", with this password.
inline constexpr const char* kNewAccountPassword = "novo";

class HostLaunchFixture : public ::testing::Test {
protected:
    HostLaunchFixture();
    ~HostLaunchFixture() override;

    std::shared_ptr<host::Main> main() const;
    std::shared_ptr<Loading> launcher() const;
    // Starts the app, picks the platform and runs until its launcher stands there.
    bool play(size_t platform, Loading::Road road, double maxMs = 30000);
    // ... or until the platform's edition runs and `done` holds.
    bool play(size_t platform, const std::function<bool()>& done, double maxMs = 30000);
    // The host's log lines of errors nobody handled, and the whole log.
    std::vector<std::u16string> uncaughtLines() const;
    std::string dump() const;
    // A picture of the stage as the player sees it, under the test's output folder.
    void screenshot(const std::string& name);

    testsupport::TempDir storage;
    flash::Player player;
    standin::AppShell shell{player};
    std::vector<gameserver::Platform> platforms;
    std::unique_ptr<gameserver::GameServer> server;

private:
    bool started_ = false;
};

}  // namespace e2etest
