// What the stand-in game client saw and did in the module domain it last loaded into, for the
// host's end-to-end tests and the demo to follow the launcher's boot of it.
#pragma once
#include <string>
#include <vector>

namespace standin {

struct ClientRecord {
    // In order: "paras" (the config parser took the config), "lunch" (the main class started),
    // "start" (the start-up loader began), then the events its start-up loader sent.
    std::vector<std::u16string> road;
    bool sawConfig = false;    // lunch was given a config element
    bool sawUserInfo = false;  // lunch was given a user record with a user id
    bool sawRootInfo = false;  // the config parser was given a movie record
    bool parasLackedConfig = false;  // the config parser was once called without a config element

    bool coreReady() const;  // "coreSetupLoadComplete" was sent
    bool has(const std::u16string& step) const;
    static ClientRecord& last();
    static void reset();
};

}  // namespace standin
