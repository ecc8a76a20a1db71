// The host app's document class and first movie: start-up, settings store and log, start screen,
// platform picker, login through the native extension, and the probe and launch of the preloader
// edition that serves the chosen server.
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "flash/display/Sprite.h"
#include "flash/events/StatusEvent.h"
#include "flash/net/SharedObject.h"
#include "flash/net/URLLoader.h"
#include "host/DisplayControl.h"
#include "host/HostLog.h"
#include "host/HostSettings.h"
#include "host/MenuButton.h"
#include "host/NativeMenu.h"
#include "host/StartScreen.h"
#include "host/SwfFixer.h"
#include "host/TouchControls.h"
#include "host/br/vandrel/air/WebLogin.h"

namespace flash::display {
class Loader;
}
namespace flash::events {
class KeyboardEvent;
class ProgressEvent;
class UncaughtErrorEvent;
}  // namespace flash::events

namespace host {

class Main : public flash::display::Sprite {
public:
    struct Platform {
        std::u16string title;
        std::u16string address;  // the publisher's login page
    };
    // The six platforms of the picker; the addresses are settings of the build.
    static std::array<Platform, 6> PLATFORMS;
    static constexpr uint32_t BACK_KEY = 0x1000016;
    static constexpr double PROBE_TIMEOUT_MS = 12000;
    static constexpr size_t UNCAUGHT_TEXT_LIMIT = 1500;

    Main() = default;
    ~Main() override;

    void log(const std::u16string& message);
    void saveSetting(const std::u16string& key, const flash::Value& value);
    void setStatus(const std::u16string& text);
    void showPlatformPicker();
    void openLogin(const std::u16string& address);
    void startGame(const std::u16string& address);
    void launchGame(const std::u16string& address, const std::u16string& file);
    void unloadGame();
    void showMenu(const std::u16string& message);
    void cleanOldGameCache();
    // Saves the one-shot login flag and restarts the app (the native menu's restart flow).
    void restartApp(bool autoLogin);
    // The log view: the cache summary, an empty line and the log lines.
    void showLog();
    std::u16string cacheSummary() const;
    void zoomStep(int32_t direction) { display_->zoomStep(direction); }

    // State that tests and the app read.
    bool playing() const { return playing_; }
    int32_t platformIdx() const { return platformIdx_; }
    const HostSettings& settingsRead() const { return values_; }
    const HostLog& lines() const { return lines_; }
    HostLog& lines() { return lines_; }
    const std::shared_ptr<StartScreen>& menuScreen() const { return menuScreen_; }
    const std::shared_ptr<flash::display::Sprite>& gameLayer() const { return gameLayer_; }
    const std::shared_ptr<flash::display::Sprite>& uiLayer() const { return uiLayer_; }
    const std::shared_ptr<flash::display::Loader>& loader() const { return loader_; }
    const std::u16string& menuMode() const;
    DisplayControl& display() { return *display_; }
    NativeMenu& menu() { return *menu_; }
    const std::shared_ptr<MenuButton>& menuButton() const { return menuButton_; }
    const std::shared_ptr<TouchControls>& controls() const { return controls_; }
    // This run's file cache and loader hooks; none before the start-up.
    const std::shared_ptr<SwfFixer>& cache() const { return cache_; }
    // Probe loaders not yet closed: none once the probe has decided.
    size_t probesOpen() const { return probes_.size(); }
    std::u16string HOME() const { return PLATFORMS[static_cast<size_t>(platformIdx_)].address; }
    // The text that an uncaught error is logged with, before it is cut to its first 1500 units.
    static std::u16string describeUncaught(const flash::events::UncaughtErrorEvent& event);

protected:
    void initialize() override;

private:
    void init();
    void onAddedToStage(flash::events::Event& event);
    void onEnterFrame(flash::events::Event& event);
    void onStageResize(flash::events::Event& event);
    void onBackKey(flash::events::KeyboardEvent& event);
    void onLoginStatus(flash::events::StatusEvent& event);
    void onUncaught(flash::events::UncaughtErrorEvent& event);
    void pickPlatform(int32_t index);
    HostServices services();
    NativeMenu::Actions menuActions();
    void buildControls();
    void readSettings();
    void buildStartScreen();
    void logRuntime();
    void logout();
    void onProgress(flash::events::ProgressEvent& event);
    void onGameInit(flash::events::Event& event);
    void onGameComplete(flash::events::Event& event);
    void onGameIoError(flash::events::Event& event);
    void onGameSecurityError(flash::events::Event& event);
    void raiseInterface();

    bool initialized_ = false;
    bool playing_ = false;
    int32_t platformIdx_ = 0;
    HostSettings values_;
    std::shared_ptr<flash::net::SharedObject> settings_;
    std::shared_ptr<br::vandrel::air::WebLogin> webLogin_;
    std::shared_ptr<StartScreen> menuScreen_;
    std::shared_ptr<flash::display::Sprite> gameLayer_;
    std::shared_ptr<flash::display::Sprite> uiLayer_;
    HostLog lines_;
    std::shared_ptr<flash::display::Loader> loader_;
    int32_t lastPct_ = -1;
    std::shared_ptr<SwfFixer> cache_;
    std::unique_ptr<DisplayControl> display_;
    std::unique_ptr<NativeMenu> menu_;
    std::shared_ptr<MenuButton> menuButton_;
    std::shared_ptr<TouchControls> controls_;
    uint32_t performanceTimer_ = 0;
    std::u16string lastStageSize_;
    // Probes under way: each loader is closed and dropped when its probe decides.
    std::map<uint64_t, std::shared_ptr<flash::net::URLLoader>> probes_;
    uint64_t nextProbe_ = 1;
};

}  // namespace host
