// What the stand-in game servers serve: the platforms' login sites, the test account and timings.
#pragma once
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace gameserver {

// Byte size of the server preloader from which the app's base edition was made.
inline constexpr uint64_t kBasePreloaderSize = 244783;

// The preloader lineage that a platform's server runs: it decides the forms of the files that
// the two lineages read differently (the UI pack, the check headers).
enum class Lineage { A, B };

// The fields of the create request "visualizeregister" that the edition playing a platform sends:
// lineage A's with jumpnovice, lineage B's without, and B's with playfb.
enum class RegisterFields { LineageA, LineageB, LineageBWithPlayfb };

// One platform: a login site under "/<id>/" and its game server under "/<id>/s1/".
struct Platform {
    std::string id;  // address segment: lower-case letters, digits and '-'
    // Login values that the game page address carries besides user and key.
    std::string site;
    std::string p2;
    std::string rid;
    std::string logintype;
    uint64_t preloaderSize = kBasePreloaderSize;  // byte size of the server's own "Loading.swf"
    std::string language = "pt";  // the language folder its config.xml names
    RegisterFields registerFields = RegisterFields::LineageA;
    // Set with the preloader size of an edition of lineage B: every platform serves the base edition's lineage.
    Lineage lineage = Lineage::A;
};

// The test account that every login site accepts.
struct Account {
    std::string user;
    std::string password;
};

// The six platforms of the app's picker, in its order.
std::vector<Platform> defaultPlatforms();

struct ServerConfig {
    uint16_t port = 0;           // 0 takes a free port
    std::filesystem::path root;  // files served from disk; empty serves none
    std::vector<Platform> platforms = defaultPlatforms();
    std::optional<Account> account;  // without one every sign-in is refused
    // New players: accounts without a character, which every login site accepts too.
    std::vector<Account> newAccounts;
    // How long Fault::late() holds an answer; tests shorten it.
    std::chrono::milliseconds lateAnswerDelay{12000};
    size_t maxRequestBody = 64 * 1024;
    // Also listen with TLS on a second loopback port, with a certificate made for this run; the
    // login sites then lead to game pages there, and the configs name that port.
    bool tls = false;
    uint16_t tlsPort = 0;  // 0 takes a free port; a fixed one keeps the game's addresses from run to run
};

// A new account for each platform, "new-<id>", so that each edition's new-player road has one.
std::vector<Account> newAccountsFor(const std::vector<Platform>& platforms, const std::string& password);

// Throws std::invalid_argument for a platform id that is empty, repeated or not address-safe, and
// for an account user that is empty or named twice.
void validate(const ServerConfig& config);

}  // namespace gameserver
