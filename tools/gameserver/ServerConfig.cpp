/*
 * Supplies the built-in platform list, derives new-player accounts from platforms and checks a
 * finished configuration. validate() changes nothing and throws at the first problem, platforms
 * before accounts.
 */
#include "gameserver/ServerConfig.h"

#include <set>
#include <stdexcept>

namespace gameserver {

std::vector<Platform> defaultPlatforms() {
    // The values fill the fields of Platform by position, so inserting or reordering fields there
    // shifts them. The two fields left out, registerFields and lineage, keep their lineage A
    // defaults.
    return {
        {"br", "br", "1", "0", "0", kBasePreloaderSize, "pt"},
        {"es", "es", "1", "0", "0", kBasePreloaderSize, "es"},
        {"tr", "tr", "1", "0", "0", kBasePreloaderSize, "tr"},
        {"tr-ascend", "trascend", "1", "0", "0", kBasePreloaderSize, "tr"},
        {"br-origins", "brorigins", "1", "0", "0", kBasePreloaderSize, "pt"},
        {"hollowmere", "hollowmere", "1", "0", "0", kBasePreloaderSize, "en"},
    };
}

namespace {

// Compares plain character ranges, so the locale plays no part: "br-origins" passes, while "BR",
// "a_b" and "a/b" fail.
bool addressSafe(const std::string& id) {
    if (id.empty()) return false;
    for (char c : id) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
        if (!ok) return false;
    }
    return true;
}

}  // namespace

std::vector<Account> newAccountsFor(const std::vector<Platform>& platforms, const std::string& password) {
    std::vector<Account> out;
    // Platform "br" gives the user "new-br". Distinct ids give distinct names, which validate()
    // requires.
    for (const Platform& p : platforms) out.push_back({"new-" + p.id, password});
    return out;
}

void validate(const ServerConfig& config) {
    std::set<std::string> seen;
    for (const Platform& p : config.platforms) {
        // Ids go into addresses, cookie paths and pages unescaped.
        if (!addressSafe(p.id)) throw std::invalid_argument("gameserver: bad platform id \"" + p.id + "\"");
        if (!seen.insert(p.id).second) throw std::invalid_argument("gameserver: platform \"" + p.id + "\" twice");
    }
    std::set<std::string> users;
    // The test account's name goes in first, so that a new account with the same name counts as a
    // repeat.
    if (config.account) users.insert(config.account->user);
    for (const Account& a : config.newAccounts)
        if (a.user.empty() || !users.insert(a.user).second)
            throw std::invalid_argument("gameserver: account \"" + a.user + "\" empty or twice");
}

}  // namespace gameserver
