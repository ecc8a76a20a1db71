// What the menu, the display control and the touch controls reach of the host app around them:
// its log and settings store, the game's state and the native extension's calls. Main fills it in.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "flash/core/Value.h"
#include "flash/system/ApplicationDomain.h"

namespace host {

struct HostServices {
    // The host log.
    std::function<void(const std::u16string& message)> log;
    // Writes a key of the settings store and flushes; failures are the host's to ignore.
    std::function<void(const std::u16string& key, const flash::Value& value)> saveSetting;
    // A preloader movie is loaded.
    std::function<bool()> playing;
    // The running preloader's application domain; none before a game reached its init.
    std::function<std::shared_ptr<flash::system::ApplicationDomain>()> gameDomain;

    // The native extension: none of its calls is made while it is not available, and a call that
    // fails throws to the caller.
    std::function<bool()> extensionAvailable;
    std::function<void(const std::u16string& title, const std::vector<std::u16string>& items)> showList;
    std::function<void(const std::u16string& title, const std::u16string& text)> showText;
    std::function<void(int32_t width, int32_t height, bool nudge)> setSurfaceSize;
    std::function<void(bool on)> keepAlive;
    std::function<void()> restartApp;
    std::function<void()> clearSession;
};

}  // namespace host
