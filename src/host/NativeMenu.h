// The host's native menu: the main list of eleven entries and its sub-lists, shown through the
// extension's list dialog; the menu mode that tells which list an answer belongs to; the restart
// flows of a platform change and of a logout.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/DisplayControl.h"
#include "host/HostServices.h"
#include "host/TouchControls.h"

namespace host {

class NativeMenu {
public:
    // Main's own steps that the menu's entries run.
    struct Actions {
        std::function<void()> showLog;             // the log view "Log do app"
        std::function<void()> showPlatformPicker;  // sets the mode "platform" through setMode
        std::function<void(int32_t index)> pickPlatform;  // an answer to the platform picker
        std::function<std::u16string()> platformTitle;    // the current platform's title
        std::function<void(const std::u16string& status)> showMenu;  // the start screen, the game unloaded
        std::function<void()> openHome;           // the current platform's login page
        std::function<double()> cacheSize;        // bytes in the file cache
        std::function<void()> clearCache;         // the file cache and its missing list
    };

    static constexpr const char16_t* CHECK = u"  ✓";
    static constexpr int32_t MAIN_ITEMS = 11;

    NativeMenu(HostServices services, Actions actions, DisplayControl& display);

    // The controls list acts on these; none until the host built them.
    void setControls(std::weak_ptr<TouchControls> controls) { controls_ = std::move(controls); }

    const std::u16string& mode() const { return mode_; }
    void setMode(std::u16string mode) { mode_ = std::move(mode); }

    // Opens the main list; nothing without the extension.
    void togglePopup();
    // An answer of the list dialog, for the list of the current mode.
    void onMenu(int32_t index);
    // Saves the one-shot login flag and asks the extension to restart the app; when that fails the
    // app goes back to its start screen (and the login page when the flag is on).
    void restartApp(bool autoLogin);

    // The texts of the lists as they are shown.
    std::vector<std::u16string> mainItems() const;
    std::vector<std::u16string> resolutionItems() const;
    std::vector<std::u16string> qualityItems() const;
    std::vector<std::u16string> fpsItems() const;
    std::vector<std::u16string> controlsItems() const;
    static std::u16string stateText(bool on);

private:
    void onMain(int32_t index);
    void showList(std::u16string mode, const std::u16string& title, const std::vector<std::u16string>& items);
    void save(const std::u16string& key, const flash::Value& value);
    void log(const std::u16string& message);
    void logout();
    void exitApp();

    HostServices services_;
    Actions actions_;
    DisplayControl& display_;
    std::weak_ptr<TouchControls> controls_;
    std::u16string mode_ = u"main";
};

}  // namespace host
