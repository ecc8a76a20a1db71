/*
 * Builds the texts of the host's menu lists and turns the index of an answer into a changed
 * display setting, one of the actions or a restart. A list goes out through showList, which
 * records its mode; the answer comes back to onMenu, which reads that mode to know what the index
 * means. A display setting is written to the shared DisplayControl, then saved, then applied. An
 * action left unset is passed over, so its entry does nothing.
 */
#include "host/NativeMenu.h"

#include "flash/core/NumberText.h"
#include "flash/desktop/NativeApplication.h"
#include "host/ByteSizes.h"
#include "host/ErrorText.h"

namespace host {

namespace {

std::u16string num(int64_t n) { return flash::intToString(n); }

// The mark is for the eye alone: answers are matched by index, so a changed text does not affect
// them.
std::u16string checked(std::u16string text, bool current) {
    if (current) text += NativeMenu::CHECK;
    return text;
}

// Accepts 0 to size - 1, so a negative answer or one past the end never reaches the option arrays:
// with four options 3 passes and 4 does not.
template <class List>
bool inside(const List& list, int32_t index) {
    return index >= 0 && static_cast<size_t>(index) < list.size();
}

}  // namespace

// The services and actions are owned here, while the display is held by reference and has to
// outlive the menu.
NativeMenu::NativeMenu(HostServices services, Actions actions, DisplayControl& display)
    : services_(std::move(services)), actions_(std::move(actions)), display_(display) {}

void NativeMenu::log(const std::u16string& message) {
    if (services_.log) services_.log(message);
}

void NativeMenu::save(const std::u16string& key, const flash::Value& value) {
    if (services_.saveSetting) services_.saveSetting(key, value);
}

std::u16string NativeMenu::stateText(bool on) {
    return on ? u"LIGADO (toque para desligar)" : u"desligado (toque para ligar)";
}

// The position of each text is its meaning: onMain switches on the same numbers, 0 for the
// resolution up to 10 for leaving the app. An entry added or moved here needs the same change
// there.
std::vector<std::u16string> NativeMenu::mainItems() const {
    const std::u16string platform = actions_.platformTitle ? actions_.platformTitle() : std::u16string();
    return {
        u"Resolução (" + DisplayControl::resLabel(display_.resHeight) + u")",
        u"Qualidade gráfica (" + std::u16string(DisplayControl::QUALITY_LABELS[display_.qualityIdx]) + u")",
        u"FPS (" + num(display_.fps) + u")",
        u"Mostrar log",
        u"Cache do jogo",
        u"Controles na tela",
        std::u16string(u"Tela cheia: ") + (display_.fullScreen ? u"ligada" : u"desligada"),
        u"Plataforma (" + platform + u")",
        u"Trocar servidor",
        u"Sair da conta",
        u"Sair do app",
    };
}

std::vector<std::u16string> NativeMenu::resolutionItems() const {
    std::vector<std::u16string> items;
    // The mark goes to the option equal to the current height; a height that is not among the
    // options leaves the list without a mark.
    for (int32_t value : DisplayControl::RES_OPTIONS)
        items.push_back(checked(DisplayControl::resLabel(value), value == display_.resHeight));
    return items;
}

std::vector<std::u16string> NativeMenu::qualityItems() const {
    std::vector<std::u16string> items;
    // The quality is kept as an index and not as a value, so here the position is compared, unlike
    // the resolution and the frame rate.
    for (size_t i = 0; i < DisplayControl::QUALITY_LABELS.size(); ++i)
        items.push_back(checked(DisplayControl::QUALITY_LABELS[i], int32_t(i) == display_.qualityIdx));
    return items;
}

std::vector<std::u16string> NativeMenu::fpsItems() const {
    std::vector<std::u16string> items;
    for (int32_t fps : DisplayControl::FPS_OPTIONS) {
        std::u16string text = num(fps) + u" FPS";
        // The first option is the one named as the game's default, so the order of FPS_OPTIONS
        // matters to this text.
        if (fps == DisplayControl::FPS_OPTIONS[0]) text += u" (padrão do jogo)";
        items.push_back(checked(std::move(text), fps == display_.fps));
    }
    return items;
}

std::vector<std::u16string> NativeMenu::controlsItems() const {
    // The lock keeps the controls alive while they are read. When none are set or they have gone,
    // both entries read as off.
    auto controls = controls_.lock();
    const bool shortcuts = controls ? controls->showShortcuts() : false;
    const bool pinch = controls ? controls->pinch() : false;
    return {u"Barra de atalhos (★): " + stateText(shortcuts), u"Lupas de zoom 🔍 (à direita): " + stateText(pinch)};
}

void NativeMenu::showList(std::u16string mode, const std::u16string& title, const std::vector<std::u16string>& items) {
    // Set before the dialog is asked for, so an answer finds the mode of its own list however soon
    // it comes.
    mode_ = std::move(mode);
    services_.showList(title, items);
}

void NativeMenu::togglePopup() {
    // An unset callback counts as an absent extension, and the mode then stays as it was.
    if (!services_.extensionAvailable || !services_.extensionAvailable()) return;
    showList(u"main", u"Vandrel", mainItems());
}

void NativeMenu::onMenu(int32_t index) {
    // A copy, because mode_ is overwritten before the comparisons below; a reference would read
    // "main" in each of them.
    const std::u16string mode = mode_;
    if (mode == u"main") {
        onMain(index);
        return;
    }
    // A sub-list takes one answer. The mode goes back before the answer is handled, so it is reset
    // even when the index is refused, and a mode set by an action below is not overwritten.
    mode_ = u"main";
    if (mode == u"res") {
        if (!inside(DisplayControl::RES_OPTIONS, index)) return;
        display_.resHeight = DisplayControl::RES_OPTIONS[index];
        save(u"resHeight", flash::Value(display_.resHeight));
        display_.applyResolution();
    } else if (mode == u"quality") {
        if (!inside(DisplayControl::QUALITY_LABELS, index)) return;
        display_.qualityIdx = index;
        // Set on each accepted choice, also when the quality picked is the one already in use.
        display_.qualityTouched = true;
        save(u"quality2", flash::Value(index));
        display_.applyPerformance();
    } else if (mode == u"fps") {
        if (!inside(DisplayControl::FPS_OPTIONS, index)) return;
        display_.fps = DisplayControl::FPS_OPTIONS[index];
        save(u"fps", flash::Value(display_.fps));
        display_.applyPerformance();
    } else if (mode == u"cache") {
        // Index 1 is the deleting entry of the list built in onMain; 0 or another answer keeps the
        // cache.
        if (index != 1) return;
        if (actions_.clearCache) actions_.clearCache();
        log(u"cache do jogo apagado");
    } else if (mode == u"controls") {
        auto controls = controls_.lock();
        if (!controls) return;
        // The new state is the opposite of what the controls report now, not of the text that was
        // shown.
        if (index == 0) controls->setShowShortcuts(!controls->showShortcuts());
        if (index == 1) controls->setPinch(!controls->pinch());
    } else if (mode == u"platform") {
        // Passed on as it came: this list is not built here, so its length is not known here.
        if (actions_.pickPlatform) actions_.pickPlatform(index);
    }
}

void NativeMenu::onMain(int32_t index) {
    switch (index) {
        case 0:
            showList(u"res", u"Resolução do jogo", resolutionItems());
            break;
        case 1:
            showList(u"quality", u"Qualidade gráfica (Baixa = mais rápido)", qualityItems());
            break;
        case 2:
            showList(u"fps", u"Quadros por segundo (menos = mais rápido)", fpsItems());
            break;
        case 3:
            if (actions_.showLog) actions_.showLog();
            break;
        case 4: {
            // An unset action shows as a size of 0; the fraction of a byte count is cut off before
            // it becomes text.
            const double bytes = actions_.cacheSize ? actions_.cacheSize() : 0;
            showList(u"cache", u"Cache do jogo: " + mbText(static_cast<int64_t>(bytes)) + u" no celular",
                     {u"Manter (recomendado: o jogo abre mais rápido)",
                      u"Apagar o cache (se o jogo ficar com erro depois de atualização)"});
            break;
        }
        case 5:
            showList(u"controls", u"Controles na tela", controlsItems());
            break;
        case 6:
            display_.fullScreen = !display_.fullScreen;
            save(u"fullScreen", flash::Value(display_.fullScreen));
            display_.applyFullScreen();
            break;
        // The platform and the server entry open the same picker.
        case 7:
        case 8:
            if (actions_.showPlatformPicker) actions_.showPlatformPicker();
            break;
        case 9:
            logout();
            break;
        case 10:
            exitApp();
            break;
        default:
            break;
    }
}

// The session is cleared on both paths. With a game running the app restarts with the login flag
// off; otherwise the start screen comes first and the picker after it.
void NativeMenu::logout() {
    services_.clearSession();
    log(u"cookies apagados");
    if (services_.playing && services_.playing()) {
        restartApp(false);
        return;
    }
    if (actions_.showMenu) actions_.showMenu(u"");
    if (actions_.showPlatformPicker) actions_.showPlatformPicker();
}

void NativeMenu::exitApp() {
    // A failure to end the keep-alive is swallowed, so that the exit below is still reached.
    try {
        services_.keepAlive(false);
    } catch (const std::exception&) {
    }
    flash::desktop::NativeApplication::nativeApplication()->exit();
}

void NativeMenu::restartApp(bool autoLogin) {
    // Saved before the restart is asked for, because code after a restart that succeeds cannot be
    // counted on to run.
    save(u"autoLogin", flash::Value(autoLogin));
    log(u"reiniciando o app para fechar o jogo atual…");
    try {
        services_.restartApp();
    } catch (const std::exception& e) {
        log(u"reiniciar: " + errorMessage(e));
        if (actions_.showMenu) actions_.showMenu(u"");
        if (autoLogin && actions_.openHome) actions_.openHome();
    }
}

}  // namespace host
