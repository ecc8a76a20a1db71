// Each platform's config.xml under its game directory, filled from the template with the
// server's address and the sites' RSA key; tests switch faults per platform.
#pragma once
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "gameserver/ConfigTemplate.h"
#include "gameserver/RouteTable.h"
#include "gameserver/RsaKeyPair.h"
#include "gameserver/ServerConfig.h"

namespace gameserver {

class ConfigSite {
public:
    static constexpr const char* kFile = "config.xml";

    explicit ConfigSite(std::vector<Platform> platforms);
    void addRoutes(RouteTable& routes);

    // The address the settings name, "http://127.0.0.1:<port>"; set before serving.
    void setOrigin(std::string origin);
    void setSwitches(std::string_view platformId, ConfigSwitches switches);
    // The config as a platform's game directory serves it now.
    std::string configOf(const Platform& platform) const;

    // The key of every site node; the second node of a site, where switched on, has the other.
    const RsaKeyPair& siteKey() const { return siteKey_; }
    const RsaKeyPair& otherKey() const { return otherKey_; }

private:
    std::vector<Platform> platforms_;
    RsaKeyPair siteKey_;
    RsaKeyPair otherKey_;
    mutable std::mutex mutex_;  // guards the two below
    std::string origin_;
    std::map<std::string, ConfigSwitches, std::less<>> switches_;
};

}  // namespace gameserver
