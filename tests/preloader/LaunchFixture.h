// A real edition movie started with movie parameters on a stage, against the stand-in server, as
// the host starts it; with its uncaught errors and the runtime's navigations at hand.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Loading.h"
#include "edition/EditionId.h"
#include "flash/core/Player.h"
#include "flash/display/Loader.h"
#include "flash/external/RecordingPage.h"
#include "gameserver/GameServer.h"

namespace launchtest {

using Params = std::map<std::u16string, std::u16string>;

// The six editions, and an edition's code for test labels.
extern const std::vector<edition::EditionId> kAllEditions;
std::string nameOf(edition::EditionId id);
// The parameters with the changes made; a change to "<unset>" takes the parameter out.
Params with(Params params, const Params& changes);

class LaunchFixture : public ::testing::Test {
protected:
    LaunchFixture();
    // Against a server set up otherwise (its platforms, accounts and lineages).
    explicit LaunchFixture(gameserver::ServerConfig config);
    ~LaunchFixture() override;

    // The address of a platform's config on the server ("br" unless named).
    std::u16string configAddress(const std::string& platform = "br") const;
    // The usual parameters of a game page of the platform, over plain HTTP.
    Params pageParams(const std::string& platform = "br") const;
    // What becomes of the movie loaded before: unloaded and taken off the stage as the host does,
    // or left loaded beside the new one, as by a host that forgot it.
    enum class Earlier { Unloaded, KeptLoaded };
    // Loads the edition's movie into a new loader on the stage; false when the build has no such movie.
    bool start(edition::EditionId id, const Params& params, Earlier earlier = Earlier::Unloaded);
    // The movie's document class, once built.
    std::shared_ptr<Loading> launcher() const;
    // Runs the loop until the road stands there (or at most maxMs); false on time-out.
    bool runTo(Loading::Road road, double maxMs = 10000);
    // Runs until the road stands there or further on (a road that stopped does not count).
    bool runPast(Loading::Road road, double maxMs = 10000);
    // Attaches a hosting page that records every call.
    std::shared_ptr<flash::external::RecordingPage> attachPage();
    // A published file answered with the fault (404 unless named), at its plain and its
    // version-named address.
    void breakFile(const std::string& path, const gameserver::Fault& fault = gameserver::Fault::withStatus(404));

    flash::Player player;
    gameserver::GameServer server;
    std::shared_ptr<flash::display::Loader> loader;
    std::vector<std::shared_ptr<flash::display::Loader>> keptLoaders;  // earlier movies left loaded
    std::vector<std::string> uncaught;  // what reached the movie's uncaught-error chain

private:
    static gameserver::ServerConfig serverConfig();
};

}  // namespace launchtest
