// Keeps the game light and sized for the phone: surface size per resolution and its check, scale
// mode, layout re-announcements, full screen, frame rate and quality, the world map in 2D, the
// game's start-up trace and the zoom buttons' step through the resolutions with its hint line.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "flash/core/ClassInfo.h"
#include "flash/display/DisplayObjectContainer.h"
#include "flash/display/Stage.h"
#include "host/HintLine.h"
#include "host/HostServices.h"
#include "host/HostSettings.h"

namespace host {

class DisplayControl {
public:
    // The offered values, in the menu's order; the zoom steps walk through them.
    static constexpr auto& RES_OPTIONS = HostSettings::RES_OPTIONS;
    static constexpr int32_t RES_FIXED_BASE = 100000;
    struct Size {
        int32_t width;
        int32_t height;
    };
    static constexpr std::array<Size, 3> RES_FIXED{{{1250, 650}, {1440, 750}, {1100, 572}}};
    static constexpr int32_t SCALED_BELOW = 600;
    static constexpr int32_t MAX_RES_TRIES = 3;
    static constexpr double CHECK_DELAY_MS = 1200;
    static constexpr double FULL_SCREEN_RES_DELAY_MS = 700;
    static constexpr double ENFORCE_EVERY_MS = 2000;  // the host's timer re-imposes frame rate and quality
    static constexpr std::array<double, 4> RESIZE_NOTICES_MS{50, 400, 1200, 2500};
    static constexpr auto& FPS_OPTIONS = HostSettings::FPS_OPTIONS;
    static constexpr std::array<const char16_t*, 3> QUALITY_LABELS{u"Baixa", u"Média", u"Alta"};
    static constexpr std::array<const char16_t*, 3> QUALITY_VALUES{u"low", u"medium", u"high"};
    static constexpr int32_t DEFAULT_QUALITY = 2;

    DisplayControl(std::shared_ptr<flash::display::Stage> stage, HostServices services,
                   std::weak_ptr<flash::display::DisplayObjectContainer> uiLayer);
    ~DisplayControl();
    DisplayControl(const DisplayControl&) = delete;
    DisplayControl& operator=(const DisplayControl&) = delete;

    // The values read from the settings store at start.
    void takeSettings(const HostSettings& settings);

    // Player's settings, read by the menu and changed by its answers.
    int32_t resHeight = -480;
    int32_t fps = 25;
    int32_t qualityIdx = DEFAULT_QUALITY;
    bool qualityTouched = false;
    bool fullScreen = true;

    // The label of a resolution value, as the menu, the log and the hints show it.
    static std::u16string resLabel(int32_t value);
    // The surface request of a resolution value (0 by 0 for the native size).
    static Size requestFor(int32_t value);
    // The screen's size, the longer side as the width.
    static Size screenSize();

    void applyResolution();
    void checkSurface(const std::u16string& expected);
    void enforceScaleMode();
    void watchLayout();
    void applyFullScreen();
    void applyPerformance();
    void enforcePerformance();
    void forceWorldMap2D();
    void traceStartup();
    void zoomStep(int32_t direction);
    void flashHint(const std::u16string& message);

    // The host's per-frame watch: world map, scale mode and layout while a game is loaded; the hint line.
    void onFrame();
    // A new launch: the game client's classes are looked up again.
    void forgetGameClasses();

    bool scaledMode() const { return reqH_ > 0 && reqH_ < SCALED_BELOW && resHeight < 0; }
    Size request() const { return {reqW_, reqH_}; }
    int32_t resTries() const { return resTries_; }
    const HintLine& hintLine() const { return hint_; }

private:
    void sendSurface(bool nudge);
    void finishCheck(const std::u16string& expected, uint32_t serial);
    void notifyResize();
    std::u16string stageSizeText() const;
    void log(const std::u16string& message) const;
    bool playing() const;
    bool qualityHeldByGame() const { return qualityIdx == DEFAULT_QUALITY && !qualityTouched; }
    // Runs fn on the loop after delayMs unless this control is gone by then.
    void later(double delayMs, std::function<void(DisplayControl&)> fn);

    std::weak_ptr<flash::display::Stage> stage_;
    HostServices services_;
    std::weak_ptr<flash::display::DisplayObjectContainer> uiLayer_;
    int32_t reqW_ = 0, reqH_ = 0;
    int32_t resTries_ = 0;
    uint32_t resSerial_ = 0;
    std::u16string layoutKey_;
    std::shared_ptr<flash::ClassInfo> versionSwitch_;
    bool worldMap2D_ = false;
    std::u16string lastStartupInfo_;
    HintLine hint_;
    std::shared_ptr<char> alive_ = std::make_shared<char>(0);
};

}  // namespace host
