// The stand-in's config.xml: one template filled per platform with the server's addresses, the
// site nodes of every platform and their RSA key, and switches for the faults tests need.
#pragma once
#include <string>
#include <vector>

namespace gameserver {

struct ConfigSwitches {
    bool configElement = true;    // false: the root holds the settings, but no config element
    bool rootIsConfig = false;    // the root element itself is the one config element
    bool siteNode = true;         // false: no NODE names the platform's site
    bool secondSiteNode = false;  // the site is named by a second NODE too, with another key
    bool siteKey = true;          // false: the site node's RSAKey attributes are empty
    bool wellFormed = true;       // false: the text is cut short, no longer well-formed XML
};

struct ConfigFacts {
    // The address the settings name, "http://127.0.0.1:<port>": as the game's servers write
    // their configs, with "http://", which a launcher started from https rewrites.
    std::string origin;
    std::string platformId;
    std::string site;  // the platform's own site code
    std::string language;
    std::vector<std::string> otherSites;  // one NODE each after the platform's own
    std::string modulus;  // Base64, as the site nodes carry the key
    std::string exponent;
    std::string otherModulus;  // the key of the second node of the site
    std::string otherExponent;
    ConfigSwitches switches;
};

class ConfigTemplate {
public:
    static constexpr const char* kVersion = "1.0.17";
    // Below a platform's game directory: the web service, whose requests REQUEST_PATH names.
    static constexpr const char* kServiceFolder = "service/";
    // Below a platform's game directory: the resource root that ResourcePath names.
    static constexpr const char* kResourceFolder = "res/";
    // The return page a site node names: the platform's login page.
    static std::string returnPage(const ConfigFacts& facts);
    static std::string render(const ConfigFacts& facts);
};

}  // namespace gameserver
