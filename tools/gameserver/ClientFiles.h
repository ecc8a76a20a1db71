// The game client's files on every platform's resource server: the client module "2.png" (behind
// its check header where the platform's lineage keeps modules so), and the further modules that
// lineage B fetches ahead: the client's core and army UI modules and "5.png". The modules are the
// stand-in client's, as swfkit wrote them from src/standin/client/movies.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "gameserver/ResourceSite.h"
#include "gameserver/ServerConfig.h"

namespace gameserver {

// File name ("2.png", "2-broken.png", "2-stalling.png", "further.swf") to the movie's bytes,
// compiled in at build time.
const std::map<std::string, std::string>& clientFiles();

class ClientFiles {
public:
    // The builds of the client module.
    enum class Build {
        Working,   // starts and reports its core
        Broken,    // lacks its main class, so it cannot be started
        Stalling,  // starts, and its start-up stops at its core item
    };
    static constexpr const char* kClientModule = "2.png";
    static constexpr const char* kFurtherModule = "5.png";
    // The client's UI modules that lineage B fetches ahead (the client's UIModuleTypes CORE and ARMY).
    static constexpr const char* kUiModules[] = {"core", "army"};

    static void publish(ResourceSite& site, const std::vector<Platform>& platforms);
    // Serves that build as the platform's "2.png" from now on; gives the md5 of what is served.
    static std::string publishClient(ResourceSite& site, const Platform& platform, Build build);
    // The module's bytes; throws for one that the build did not write.
    static const std::string& module(Build build);
    // Request path of the platform's "2.png".
    static std::string clientPath(const Platform& platform);
};

}  // namespace gameserver
