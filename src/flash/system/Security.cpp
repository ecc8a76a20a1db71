/*
 * Stores each request in one of three process-wide lists, for hosts, policy file addresses and
 * settings pages, and hands the lists back by reference. Entries are appended in call order with
 * repeats kept, until clearRecords empties all three.
 */
#include "flash/system/Security.h"

#include "flash/core/Registration.h"

namespace flash::system {
namespace {

struct Records {
    std::vector<std::u16string> domains, policies, panels;
};

Records& records() {
    static Records r;
    return r;
}

// Empty: it only gives Registration an Object type, since Security does not derive from Object.
class SecurityClass : public Object {};

}  // namespace

void Security::allowDomain(const std::vector<std::u16string>& domains) {
    records().domains.insert(records().domains.end(), domains.begin(), domains.end());
}

void Security::loadPolicyFile(std::u16string_view url) {
    records().policies.emplace_back(url);
}

void Security::showSettings(std::u16string_view panel) {
    records().panels.emplace_back(panel);
}

const std::vector<std::u16string>& Security::allowedDomains() {
    return records().domains;
}

const std::vector<std::u16string>& Security::policyFiles() {
    return records().policies;
}

const std::vector<std::u16string>& Security::settingsShown() {
    return records().panels;
}

void Security::clearRecords() {
    // Assigning an empty Records keeps the same vector objects, so references from the getters
    // stay valid and now read as empty.
    records() = Records{};
}

namespace {
const auto registration = Registration<SecurityClass>(u"flash.system.Security", u"Object")
                              .noConstructor()
                              .rawStaticMethod(u"allowDomain",
                                               [](std::span<const Value> args) {
                                                   // Takes any number of hosts: each argument is turned
                                                   // into text, and a call without arguments records
                                                   // nothing.
                                                   std::vector<std::u16string> domains;
                                                   for (const Value& a : args) domains.push_back(a.toString());
                                                   Security::allowDomain(domains);
                                                   return Value();
                                               })
                              .staticMethod(u"loadPolicyFile", &Security::loadPolicyFile)
                              .staticMethod(u"showSettings", &Security::showSettings, std::u16string(u"default"));
}  // namespace

}  // namespace flash::system
