/*
 * Serves a config.xml per platform, rendered anew for each request from the platform's data, the
 * current origin, its fault switches and two RSA keys. A changed origin or switch therefore shows
 * in the next answer, with no new route.
 */
#include "gameserver/ConfigSite.h"

#include <httplib.h>

#include "gameserver/LoginSite.h"

namespace gameserver {

ConfigSite::ConfigSite(std::vector<Platform> platforms) : platforms_(std::move(platforms)) {}

void ConfigSite::addRoutes(RouteTable& routes) {
    // The handlers keep references into platforms_, so this object must outlive the route table's
    // use and the vector must not change afterwards.
    for (const Platform& p : platforms_) {
        const std::string path = "/" + p.id + "/" + LoginSite::kServerDir + kFile;
        routes.add("GET", path, [this, &p](const auto&, auto& res) {
            res.set_content(configOf(p), "text/xml; charset=utf-8");
        });
    }
}

void ConfigSite::setOrigin(std::string origin) {
    std::lock_guard lock(mutex_);
    origin_ = std::move(origin);
}

void ConfigSite::setSwitches(std::string_view platformId, ConfigSwitches switches) {
    std::lock_guard lock(mutex_);
    // Replaces the platform's whole set of switches, so passing a default ConfigSwitches clears
    // its faults.
    switches_.insert_or_assign(std::string(platformId), switches);
}

std::string ConfigSite::configOf(const Platform& platform) const {
    ConfigFacts facts;
    {
        std::lock_guard lock(mutex_);
        facts.origin = origin_;
        // A platform without an entry keeps the defaults, which give a faultless config.
        if (const auto it = switches_.find(platform.id); it != switches_.end()) facts.switches = it->second;
    }
    facts.platformId = platform.id;
    facts.site = platform.site;
    facts.language = platform.language;
    // Compared by site code, not id: a platform sharing this site would otherwise add a second
    // node for it.
    for (const Platform& other : platforms_)
        if (other.site != platform.site) facts.otherSites.push_back(other.site);
    facts.modulus = siteKey_.modulusBase64();
    facts.exponent = siteKey_.exponentBase64();
    facts.otherModulus = otherKey_.modulusBase64();
    facts.otherExponent = otherKey_.exponentBase64();
    return ConfigTemplate::render(facts);
}

}  // namespace gameserver
