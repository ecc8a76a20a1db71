// The background preload of the game client while a new player creates a character: brings the
// version tables in, then the client's code module and UI pack through the queue and its caches,
// hands the config to the client's config parser and starts the client's start-up loader early;
// in lineage B it then fetches the client's further modules. Static members only: one per run.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "flash/core/Object.h"
#include "flash/xml/XML.h"

namespace preloader {

class LoginPreload : public flash::Object {
public:
    // An address and its loader kind.
    using List = std::vector<std::pair<std::u16string, int32_t>>;

    // The preloader movie's own information record; the launcher sets it at start-up.
    static std::shared_ptr<flash::Object> rootInfo();
    static void setRootInfo(std::shared_ptr<flash::Object> info);

    // Stores the two and nothing else.
    static void setup(const std::shared_ptr<flash::xml::XML>& config, const std::shared_ptr<flash::Object>& userInfo);
    // Starts the preload; a second call brings no second set of client files.
    static void load();
    // Forgets the config, the user record and the list callback.
    static void dispose();

    // Where the preload stands, for the launcher's tests.
    static bool clientFilesStarted();
    static bool othersStarted();
    static bool clientStarted();  // the client's start-up loader was started here

    // Requests every entry, counting each completion (with or without content); complete once
    // all have reported, before the call returns when they all complete at once.
    static void loadResources(const List& list, std::function<void()> complete, int32_t priority);

private:
    static void loadFromNormal();
    static void startClient();
    static void onCoreUiLoadComplete();
    static void loadOthers();
};

}  // namespace preloader
