/*
 * Enters the game client's modules into the resource site under the paths that the platforms
 * request. publish runs once over the platforms and gives them the working client module and the
 * further modules; publishClient later puts a chosen build at the same client path. Both go
 * through publishModule, where the platform's lineage decides how the bytes are served.
 */
#include "gameserver/ClientFiles.h"

#include <stdexcept>

#include "gameserver/VersionTables.h"

namespace gameserver {
namespace {

const std::string& file(const std::string& name) {
    const auto& files = clientFiles();
    const auto it = files.find(name);
    // A name without an entry throws here, so a module left out when the program was built is not
    // served as an empty file.
    if (it == files.end()) throw std::logic_error("gameserver: client module " + name + " is missing");
    return it->second;
}

// A module as the platform's lineage serves it: behind its check header in lineage B.
std::string publishModule(ResourceSite& site, const Platform& platform, const std::string& path, const std::string& bytes) {
    if (platform.lineage == Lineage::B) return site.publishChecked(path, bytes);
    return site.publish(path, bytes);
}

}  // namespace

const std::string& ClientFiles::module(Build build) {
    switch (build) {
        case Build::Broken:
            return file("2-broken.png");
        case Build::Stalling:
            return file("2-stalling.png");
        case Build::Working:
            // The working build leaves the switch for the plain kClientModule entry after it.
            break;
    }
    return file(kClientModule);
}

std::string ClientFiles::clientPath(const Platform& platform) {
    return VersionTables::resourceRoot(platform) + kClientModule;
}

std::string ClientFiles::publishClient(ResourceSite& site, const Platform& platform, Build build) {
    return publishModule(site, platform, clientPath(platform), module(build));
}

void ClientFiles::publish(ResourceSite& site, const std::vector<Platform>& platforms) {
    // One movie, "further.swf", stands for "5.png" and the UI modules alike.
    const std::string& further = file("further.swf");
    for (const Platform& p : platforms) {
        const std::string root = VersionTables::resourceRoot(p);
        publishClient(site, p, Build::Working);
        publishModule(site, p, root + kFurtherModule, further);
        // With language "pt" the first path is the resource root followed by "ui/pt/swf/core.swf".
        for (const char* name : kUiModules)
            publishModule(site, p, root + "ui/" + p.language + "/swf/" + name + ".swf", further);
    }
}

}  // namespace gameserver
