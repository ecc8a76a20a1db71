// Test fixture of the app's road for the six editions: the app on the desktop stand-ins, and the
// stand-in server over TLS with one platform per edition, each serving that edition's preloader
// size and the files of its lineage, as the app's install directory has the editions.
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

class EditionRoad : public ::testing::Test {
protected:
    // The editions in the order of the host's platforms: each platform's server runs one of them.
    static const std::vector<edition::EditionId>& editionsByPlatform();

    EditionRoad();
    ~EditionRoad() override;

    std::shared_ptr<host::Main> main() const;
    std::shared_ptr<Loading> launcher() const;
    // Picks the platform (the first start of the app opens the picker by itself) and runs until
    // the platform's edition runs and `done` holds.
    bool play(size_t platform, const std::function<bool()>& done, double maxMs = 30000);
    // The host's log lines of errors that nobody handled.
    std::vector<std::u16string> uncaughtLines() const;
    std::string dump() const;

    testsupport::TempDir storage;
    flash::Player player;
    standin::AppShell shell{player};
    std::vector<gameserver::Platform> platforms;
    std::unique_ptr<gameserver::GameServer> server;

private:
    bool started_ = false;
};

}  // namespace e2etest
