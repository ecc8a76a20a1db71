/*
 * Applies the player's display settings to the stage and keeps them in force while the game runs.
 * applyResolution sends a surface request through the host services; checkSurface, told the size
 * to expect, has finishCheck compare the stage after a delay and repeat the request when it
 * differs. onFrame re-imposes the 2D map and the scale mode and watches the layout, while
 * enforcePerformance holds frame rate and quality. Delayed steps go through later, which drops
 * them once this object is gone, and the stage is held weakly, so it may have gone by the time a
 * method needs it.
 */
#include "host/DisplayControl.h"

#include <algorithm>
#include <cmath>

#include "flash/core/CaseMapping.h"
#include "flash/core/NumberText.h"
#include "flash/core/Player.h"
#include "flash/display/StageConstants.h"
#include "flash/events/Event.h"
#include "flash/system/Capabilities.h"
#include "host/ErrorText.h"

namespace host {

using flash::display::StageAlign;
using flash::display::StageDisplayState;
using flash::display::StageScaleMode;

namespace {

std::u16string num(int64_t n) { return flash::intToString(n); }

std::u16string sizeText(int32_t width, int32_t height) { return num(width) + u"x" + num(height); }

constexpr const char16_t* VERSION_SWITCH = u"kavor.datas.VersionSwitch";
constexpr const char16_t* STARTUP_LOADER = u"kavor.lunch.StartupResourcesLoader";

}  // namespace

DisplayControl::DisplayControl(std::shared_ptr<flash::display::Stage> stage, HostServices services,
                               std::weak_ptr<flash::display::DisplayObjectContainer> uiLayer)
    : stage_(std::move(stage)), services_(std::move(services)), uiLayer_(std::move(uiLayer)) {}

DisplayControl::~DisplayControl() = default;

// Only stores the values; the apply methods put them into force.
void DisplayControl::takeSettings(const HostSettings& settings) {
    resHeight = settings.resHeight;
    fullScreen = settings.fullScreen;
    qualityIdx = settings.quality;
    qualityTouched = settings.qualityTouched;
    fps = settings.fps;
}

DisplayControl::Size DisplayControl::screenSize() {
    const int32_t x = flash::system::Capabilities::screenResolutionX();
    const int32_t y = flash::system::Capabilities::screenResolutionY();
    return {std::max(x, y), std::min(x, y)};
}

DisplayControl::Size DisplayControl::requestFor(int32_t value) {
    // A negative value names a height and gets a 16:9 width: -480 gives 853 by 480, the width
    // rounded from 853.33.
    if (value < 0) return {static_cast<int32_t>(std::lround(-double(value) * 16 / 9)), -value};
    // Values from 100000 on are rows of RES_FIXED, so 100001 gives 1440 by 750. Zero and values
    // outside the table fall through to 0 by 0, the request for the native size.
    const int32_t row = value - RES_FIXED_BASE;
    if (value >= RES_FIXED_BASE && row < static_cast<int32_t>(RES_FIXED.size())) return RES_FIXED[row];
    return {0, 0};
}

std::u16string DisplayControl::resLabel(int32_t value) {
    if (value == 0) {
        const Size screen = screenSize();
        return u"Nativa " + sizeText(screen.width, screen.height);
    }
    const Size size = requestFor(value);
    const std::u16string text = sizeText(size.width, size.height);
    if (value == RES_FIXED_BASE) return u"Modo PC " + text + u" (como no navegador)";
    if (value == -540) return text + u" (leve)";
    if (value == -480) return text + u" (mais leve)";
    return text;
}

void DisplayControl::log(const std::u16string& message) const {
    if (services_.log) services_.log(message);
}

bool DisplayControl::playing() const { return services_.playing && services_.playing(); }

void DisplayControl::later(double delayMs, std::function<void(DisplayControl&)> fn) {
    // The callback holds a weak token beside the raw pointer. alive_ goes away with this object,
    // so a timer that fires afterwards finds no token and never touches the pointer.
    std::weak_ptr<char> alive = alive_;
    flash::Player::current().schedule(delayMs, [this, alive, fn = std::move(fn)] {
        if (alive.lock()) fn(*this);
    });
}

std::u16string DisplayControl::stageSizeText() const {
    auto stage = stage_.lock();
    return stage ? sizeText(stage->stageWidth(), stage->stageHeight()) : std::u16string();
}

void DisplayControl::applyResolution() {
    const Size size = requestFor(resHeight);
    // The request is stored before it is sent, because sendSurface and scaledMode read it from the
    // members. The new serial makes checks still waiting for an earlier request end without
    // effect, and the count of tries starts afresh.
    reqW_ = size.width;
    reqH_ = size.height;
    resTries_ = 0;
    ++resSerial_;
    log(u"resolução: " + resLabel(resHeight));
    sendSurface(false);
}

void DisplayControl::sendSurface(bool nudge) {
    try {
        services_.setSurfaceSize(reqW_, reqH_, nudge);
    } catch (const std::exception& e) {
        log(u"falha ao mudar resolução: " + errorMessage(e));
    }
}

void DisplayControl::checkSurface(const std::u16string& expected) {
    const uint32_t serial = resSerial_;
    // In scaled mode the stage reports the movie's own size instead of the surface's, so a
    // comparison with the expected size would prove nothing. The scale mode is imposed and the
    // sizes are only logged.
    if (scaledMode()) {
        if (playing()) enforceScaleMode();
        log(u"superfície " + expected + u", interface do jogo " + stageSizeText() + u" (escalada)");
        return;
    }
    later(CHECK_DELAY_MS, [expected, serial](DisplayControl& self) { self.finishCheck(expected, serial); });
}

void DisplayControl::finishCheck(const std::u16string& expected, uint32_t serial) {
    // Another resolution was applied during the delay, so this result belongs to a request that no
    // longer counts.
    if (serial != resSerial_) return;
    const std::u16string size = stageSizeText();
    if (size == expected) {
        std::u16string line = u"palco agora: " + size;
        if (resTries_ > 0) line += u" (após " + num(resTries_) + u" nova(s) tentativa(s))";
        log(line);
        return;
    }
    // A retry keeps the serial and the count, so the next check carries on the same series. It
    // does not schedule that check itself: checkSurface has to be called again. With a limit of 3,
    // the fourth mismatch leads to the dialog.
    if (resTries_ < MAX_RES_TRIES) {
        ++resTries_;
        log(u"palco ficou " + size + u" (esperado " + expected + u"), tentando de novo…");
        sendSurface(true);
        return;
    }
    log(u"palco ficou " + size + u" (esperado " + expected + u"); desisti");
    try {
        services_.showText(u"Resolução",
                           u"Com o jogo já aberto há algum tempo, o Android às vezes não deixa trocar a resolução.\n\n"
                           u"A sua escolha (" + resLabel(resHeight) + u") foi salva: feche e abra o "
                           u"app de novo (≡ → Sair do app) que ela é aplicada ao entrar no jogo.");
    } catch (const std::exception&) {
        // The choice is saved either way; the dialog is only advice.
    }
}

void DisplayControl::enforceScaleMode() {
    auto stage = stage_.lock();
    if (!stage) return;
    // Only heights given as negative values are scaled: -540 and -480 lie below 600 and use
    // SHOW_ALL, while the fixed 1100 by 572 is also below 600 but keeps NO_SCALE.
    const std::u16string& wanted = scaledMode() ? StageScaleMode::SHOW_ALL : StageScaleMode::NO_SCALE;
    // onFrame comes through here while a game is loaded, so the stage is written to only when the
    // mode differs.
    if (stage->scaleMode() == wanted) return;
    try {
        stage->setScaleMode(wanted);
        stage->setAlign(StageAlign::TOP_LEFT);
    } catch (const std::exception&) {
    }
}

void DisplayControl::watchLayout() {
    auto stage = stage_.lock();
    if (!stage) return;
    // layoutKey_ starts out empty and a key contains at least the "|", so the first call with a
    // stage counts as a change and sends the notices.
    std::u16string key = stageSizeText() + u"|" + stage->scaleMode();
    if (key == layoutKey_) return;
    layoutKey_ = std::move(key);
    // One change is announced four times, from 50 ms to 2.5 s later, so a game that is not ready
    // for the first notice can still catch a later one. A further change adds its own four and
    // cancels none.
    for (double delay : RESIZE_NOTICES_MS) later(delay, [](DisplayControl& self) { self.notifyResize(); });
}

void DisplayControl::notifyResize() {
    // Tested when the notice fires, not when it was scheduled, since the game may have ended in
    // between.
    if (!playing()) return;
    auto stage = stage_.lock();
    if (!stage) return;
    try {
        flash::events::Event resize(flash::events::Event::RESIZE);
        stage->dispatchEvent(resize);
    } catch (const std::exception& e) {
        log(u"aviso de resize: " + errorMessage(e));
    }
}

void DisplayControl::applyFullScreen() {
    if (auto stage = stage_.lock()) {
        try {
            stage->setDisplayState(fullScreen ? StageDisplayState::FULL_SCREEN_INTERACTIVE : StageDisplayState::NORMAL);
        } catch (const std::exception& e) {
            log(u"tela cheia: " + errorMessage(e));
        }
    }
    log(std::u16string(u"tela cheia: ") + (fullScreen ? u"ligada" : u"desligada"));
    // The resolution is sent again after the switch, even when the display state could not be set,
    // but only if a game is loaded by then.
    later(FULL_SCREEN_RES_DELAY_MS, [](DisplayControl& self) {
        if (self.playing()) self.applyResolution();
    });
}

void DisplayControl::applyPerformance() {
    // enforcePerformance leaves an untouched default quality to the game, so that value has to be
    // set here.
    if (qualityHeldByGame()) {
        if (auto stage = stage_.lock()) {
            try {
                stage->setQuality(QUALITY_VALUES[DEFAULT_QUALITY]);
            } catch (const std::exception&) {
            }
        }
    }
    enforcePerformance();
    log(u"desempenho: " + num(fps) + u" FPS, qualidade " + QUALITY_LABELS[qualityIdx]);
}

void DisplayControl::enforcePerformance() {
    auto stage = stage_.lock();
    if (!stage) return;
    traceStartup();
    forceWorldMap2D();
    // Frame rate and quality have a try each, so that a stage refusing one still gets the other.
    try {
        if (stage->frameRate() != fps) stage->setFrameRate(fps);
    } catch (const std::exception&) {
    }
    // The default quality is set once and then left to the game; a chosen one is held.
    if (qualityHeldByGame()) return;
    try {
        const std::u16string wanted = QUALITY_VALUES[qualityIdx];
        // The stage reports its quality in upper case, as "HIGH", while the wanted values are
        // lower case; compared as they are, they would differ each time and the quality would be
        // set again for nothing.
        if (flash::toLowerCase(stage->quality()) != wanted) stage->setQuality(wanted);
    } catch (const std::exception&) {
    }
}

void DisplayControl::forceWorldMap2D() {
    try {
        // The class is kept once found. Until the game's domain defines it the method returns
        // quietly, and a later call looks again.
        if (!versionSwitch_) {
            auto domain = services_.gameDomain ? services_.gameDomain() : nullptr;
            if (!domain || !domain->hasDefinition(VERSION_SWITCH)) return;
            versionSwitch_ = domain->getDefinition(VERSION_SWITCH);
        }
        // The flag is read on each call, so one that the game turns on again is turned off again.
        // worldMap2D_ only limits the log line to the first time.
        if (!versionSwitch_->getProperty(u"OUTCITY_3D").toBoolean()) return;
        versionSwitch_->setProperty(u"OUTCITY_3D", flash::Value(false));
        if (!worldMap2D_) {
            worldMap2D_ = true;
            log(u"mapa do mundo: terreno em modo 2D");
        }
    } catch (const std::exception& e) {
        log(u"mapa 2D: " + errorMessage(e));
    }
}

void DisplayControl::traceStartup() {
    try {
        if (!playing()) return;
        auto domain = services_.gameDomain ? services_.gameDomain() : nullptr;
        if (!domain || !domain->hasDefinition(STARTUP_LOADER)) return;
        auto instance = domain->getDefinition(STARTUP_LOADER)->getProperty(u"instance");
        // Until the loader's instance is an object there is nothing to trace, and the call ends
        // without a log line.
        auto loader = instance.isObject() ? instance.toObject() : nullptr;
        if (!loader) return;
        std::u16string text = u"etapa ";
        // The step and the progress are read under separate tries, so when one cannot be read the
        // line still carries the other.
        try {
            text += loader->getProperty(u"step").toString();
        } catch (const std::exception&) {
        }
        try {
            if (auto progress = loader->getProperty(u"proObj").toObject())
                for (const auto& [key, value] : progress->dynamicProperties()) text += u" " + key + u"=" + value.toString();
        } catch (const std::exception&) {
        }
        // This runs again and again during start-up; comparing with the last text logs a line only
        // when something moved.
        if (text == lastStartupInfo_) return;
        lastStartupInfo_ = text;
        log(u"inicialização do jogo: " + text);
    } catch (const std::exception&) {
    }
}

void DisplayControl::zoomStep(int32_t direction) {
    const auto* at = std::find(RES_OPTIONS.begin(), RES_OPTIONS.end(), resHeight);
    const int32_t last = static_cast<int32_t>(RES_OPTIONS.size()) - 1;
    // A value that is not among the options counts as the first one, so a step of 1 from there
    // leads to the second.
    const int32_t from = at == RES_OPTIONS.end() ? 0 : static_cast<int32_t>(at - RES_OPTIONS.begin());
    const int32_t to = std::clamp(from + direction, 0, last);
    // The clamp leaves the position unchanged at either end of the list, and then only the hint
    // appears: nothing is saved and no surface request is sent.
    if (to == from) {
        flashHint(direction > 0 ? u"Zoom máximo" : u"Zoom mínimo");
        return;
    }
    resHeight = RES_OPTIONS[to];
    // Saved before it is applied, so the choice lasts even when the surface does not follow; the
    // dialog in finishCheck relies on that.
    if (services_.saveSetting) services_.saveSetting(u"resHeight", flash::Value(resHeight));
    applyResolution();
    flashHint(u"Resolução " + resLabel(resHeight));
}

void DisplayControl::flashHint(const std::u16string& message) {
    if (auto layer = uiLayer_.lock()) hint_.show(*layer, message);
}

void DisplayControl::onFrame() {
    if (playing()) {
        forceWorldMap2D();
        enforceScaleMode();
        watchLayout();
    }
    // Outside the test, so that a hint runs its course without a loaded game too.
    hint_.onFrame();
}

// Without this, forceWorldMap2D would go on changing the class of the earlier launch and leave the
// new one's flag alone.
void DisplayControl::forgetGameClasses() { versionSwitch_.reset(); }

}  // namespace host
