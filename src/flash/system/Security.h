// The runtime's security settings that movies ask for: cross-movie scripting per host, socket
// policy files and the settings panel. Nothing is enforced here; each request is recorded.
#pragma once
#include <string>
#include <vector>

namespace flash::system {

class Security {
public:
    static void allowDomain(const std::vector<std::u16string>& domains);
    static void loadPolicyFile(std::u16string_view url);
    // Opens the runtime's settings panel on that page ("default" by default).
    static void showSettings(std::u16string_view panel = u"default");

    static const std::vector<std::u16string>& allowedDomains();
    static const std::vector<std::u16string>& policyFiles();
    static const std::vector<std::u16string>& settingsShown();
    static void clearRecords();
};

}  // namespace flash::system
