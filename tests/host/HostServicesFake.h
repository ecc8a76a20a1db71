// A stand-in of the host app around the menu, the display control and the touch controls: it
// records log lines, saved settings, dialogs and surface requests, and plays the extension.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "flash/core/Error.h"
#include "flash/core/Player.h"
#include "flash/display/Sprite.h"
#include "flash/display/Stage.h"
#include "flash/system/ApplicationDomain.h"
#include "flash/system/Capabilities.h"
#include "host/HostServices.h"

namespace host::testing {

struct SurfaceRequest {
    int32_t width, height;
    bool nudge;
    double atMs;
    bool operator==(const SurfaceRequest&) const = default;
};

struct Dialog {
    std::u16string title;
    std::vector<std::u16string> items;
    std::u16string text;
};

struct HostServicesFake {
    std::vector<std::u16string> lines;
    std::map<std::u16string, flash::Value> saved;
    std::vector<Dialog> lists, texts;
    std::vector<SurfaceRequest> surfaces;
    bool playing = true;
    bool available = true;
    bool restartFails = false;
    int restarts = 0, sessionsCleared = 0;
    std::vector<bool> keepAlive;
    std::shared_ptr<flash::system::ApplicationDomain> domain;
    // Called after each surface request (a test plays the extension's "surf" here).
    std::function<void(const SurfaceRequest&)> onSurface;

    HostServices services() {
        HostServices s;
        s.log = [this](const std::u16string& m) { lines.push_back(m); };
        s.saveSetting = [this](const std::u16string& k, const flash::Value& v) { saved[k] = v; };
        s.playing = [this] { return playing; };
        s.gameDomain = [this] { return domain; };
        s.extensionAvailable = [this] { return available; };
        s.showList = [this](const std::u16string& t, const std::vector<std::u16string>& items) {
            lists.push_back({t, items, {}});
        };
        s.showText = [this](const std::u16string& t, const std::u16string& text) { texts.push_back({t, {}, text}); };
        s.setSurfaceSize = [this](int32_t w, int32_t h, bool nudge) {
            surfaces.push_back({w, h, nudge, flash::Player::current().timeMs()});
            if (onSurface) onSurface(surfaces.back());
        };
        s.keepAlive = [this](bool on) { keepAlive.push_back(on); };
        s.restartApp = [this] {
            ++restarts;
            if (restartFails) throw flash::IllegalOperationError(u"sem reinício");
        };
        s.clearSession = [this] { ++sessionsCleared; };
        return s;
    }

    bool logged(const std::u16string& line) const {
        for (const auto& l : lines)
            if (l == line) return true;
        return false;
    }
};

// A player on the virtual clock with its stage at a phone's size and an interface layer on it.
struct StageFixture {
    flash::Player player;
    std::shared_ptr<flash::display::Stage> stage = flash::display::Stage::current();
    std::shared_ptr<flash::display::Sprite> uiLayer = flash::create<flash::display::Sprite>();

    explicit StageFixture(int32_t width = 1280, int32_t height = 720) {
        flash::system::Capabilities::setScreenResolution(1920, 1080);
        stage->setScaleMode(u"noScale");
        stage->setSurfaceSize(width, height);
        stage->addChild(uiLayer);
    }
};

}  // namespace host::testing
