// Test helper of the client boot and the background preload: a started preloader of one edition on
// the virtual clock, as the launcher has it when the boot begins (the framework on the stage, the
// module domain, the resource root, the version table), the download queue answered by the host's
// cache hooks stood in, which hold what the test puts there (every other address is refused), a
// stand-in server that takes the error reports, a hosting page that records its calls, and a
// progress panel that records what the boot tells it.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "edition/EditionId.h"
#include "flash/core/Player.h"
#include "flash/display/Stage.h"
#include "flash/external/RecordingPage.h"
#include "flash/system/ApplicationDomain.h"
#include "flash/xml/XML.h"
#include "gameserver/ClientFiles.h"
#include "gameserver/GameServer.h"
#include "gameserver/UiPack.h"
#include "preloader/NormalLuncher.h"
#include "support/LoaderHooksStandIn.h"
#include "support/TestPaths.h"

namespace boottest {

// The progress panel by member name, as the big loading screen answers it.
class RecordingPanel : public flash::Object {
public:
    void setProgress(int32_t value);
    void setItemLoaderInfo(double pro, const flash::Value& proName);
    void hide();

    std::vector<int32_t> totals;  // every setProgress, in order
    std::vector<std::pair<double, std::u16string>> items;
    int hides = 0;
};

class BootFixture {
public:
    static constexpr int32_t USER_ID = 123;

    explicit BootFixture(edition::EditionId id = edition::EditionId::PortugueseA);
    ~BootFixture();
    BootFixture(const BootFixture&) = delete;
    BootFixture& operator=(const BootFixture&) = delete;

    // The queue finds that build of the client module at its address (behind its check header in
    // lineage B, listed in the version table as such).
    void holdClient(gameserver::ClientFiles::Build build = gameserver::ClientFiles::Build::Working);
    // The pack of these documents in the edition's form (lineage B behind its check header).
    void holdPack(const std::vector<gameserver::UiPack::Document>& documents = gameserver::UiPack::documents());
    // These bytes as the pack; with a check header for this md5 when one is given, listed so.
    void holdPackBytes(const std::string& body, const std::string& checkMd5 = "");
    // Loads the held client module into the module domain through the queue, as a preload does.
    void loadClientModule();

    // A new boot of the panel; the callback counts its calls in `callbacks`.
    std::shared_ptr<preloader::NormalLuncher> lunch(bool withCallback = false);
    // The client's start-up loader instance; none before its module has loaded.
    std::shared_ptr<flash::Object> startupLoader() const;
    // The client's start-up loader's progress record, set by the test.
    void setClientProgress(double totalPro, double subPro, const std::u16string& subProName);
    // Runs until the boot stands there; false on time-out.
    bool runTo(const std::shared_ptr<preloader::NormalLuncher>& boot, preloader::NormalLuncher::State state,
               double maxMs = 10000);
    bool runUntil(const std::function<bool()>& done, double maxMs = 10000) { return player.runUntil(done, maxMs); }
    // The page's calls of the refresh script.
    size_t refreshes() const;

    testsupport::TempDir storage;
    flash::Player player;
    gameserver::GameServer server{gameserver::ServerConfig{}};
    testsupport::LoaderHooksStandIn hooks;
    std::shared_ptr<flash::display::Stage> stage;
    std::shared_ptr<flash::system::ApplicationDomain> domain;
    std::shared_ptr<flash::external::RecordingPage> page;
    std::shared_ptr<flash::xml::XML> config;
    std::shared_ptr<flash::Object> userInfo;
    std::shared_ptr<RecordingPanel> panel = flash::create<RecordingPanel>();
    std::vector<std::string> uncaught;
    int callbacks = 0;
};

}  // namespace boottest
