/*
 * Runs the host around the game movie: it builds the layers, settings, menu and touch controls,
 * then drives login and launch. A picked platform leads to its login page, the extension answers
 * with a status event carrying the game address, startGame measures the server's preloader to
 * choose a file of the app, and launchGame loads that file. playing_ and loader_ follow the loaded
 * game, and unloadGame resets both. The order of steps in init matters, since later objects use
 * those made before them.
 */
#include "host/Main.h"

#include <cmath>

#include "flash/core/Error.h"
#include "flash/core/NumberText.h"
#include "flash/core/Player.h"
#include "flash/core/Registration.h"
#include "flash/core/Utf8.h"
#include "flash/desktop/NativeApplication.h"
#include "flash/display/Loader.h"
#include "flash/display/LoaderInfo.h"
#include "flash/display/Stage.h"
#include "flash/events/ErrorEvent.h"
#include "flash/events/IOErrorEvent.h"
#include "flash/events/KeyboardEvent.h"
#include "flash/events/ProgressEvent.h"
#include "flash/events/SecurityErrorEvent.h"
#include "flash/events/UncaughtErrorEvent.h"
#include "flash/filesystem/File.h"
#include "flash/filesystem/FileStream.h"
#include "flash/net/URLLoader.h"
#include "flash/net/URLRequest.h"
#include "flash/system/ApplicationDomain.h"
#include "flash/system/Capabilities.h"
#include "flash/system/LoaderContext.h"
#include "host/ByteSizes.h"
#include "host/CacheFiles.h"
#include "host/EditionChoice.h"
#include "host/GameAddress.h"
#include "host/HostLoginPages.h"
#include "host/SwfFixer.h"

namespace host {

using flash::Value;
using flash::events::Event;

// The position in this table is what the "platform" setting stores, so reordering rows changes
// what saved choices mean. It must keep as many rows as HostSettings::PLATFORM_COUNT, whose clamp
// bounds the stored index.
std::array<Main::Platform, 6> Main::PLATFORMS = {{
    {u"Vandrel - Brasil", HostLoginPages::page(0)},
    {u"Vandrel - Español", HostLoginPages::page(1)},
    {u"Vandrel - Türkçe", HostLoginPages::page(2)},
    {u"Vandrel Ascend - Türkçe", HostLoginPages::page(3)},
    {u"Vandrel Origins - Brasil", HostLoginPages::page(4)},
    {u"Hollowmere", HostLoginPages::page(5)},
}};

namespace {

std::u16string num(int64_t n) { return flash::intToString(n); }

std::u16string errorText(const std::exception& e) {
    if (const auto* f = dynamic_cast<const flash::Error*>(&e)) return f->message();
    return flash::fromUtf8(e.what());
}

std::shared_ptr<flash::display::Stage> stageOf(const flash::display::DisplayObject& o) { return o.stageObject(); }

}  // namespace

Main::~Main() {
    // The player holds the repeating timer, so it is cancelled here; the player itself may already
    // be gone, hence currentOrNull.
    if (performanceTimer_)
        if (auto* player = flash::Player::currentOrNull()) player->cancel(performanceTimer_);
    if (webLogin_) webLogin_->removeEventListener(flash::events::StatusEvent::STATUS, this, &Main::onLoginStatus);
}

void Main::initialize() {
    Sprite::initialize();
    // init needs a stage. When the movie has none yet, the work waits for ADDED_TO_STAGE, whose
    // handler removes itself first.
    if (stageObject()) init();
    else addEventListener(Event::ADDED_TO_STAGE, this, &Main::onAddedToStage);
}

void Main::onAddedToStage(Event&) {
    removeEventListener(Event::ADDED_TO_STAGE, this, &Main::onAddedToStage);
    init();
}

// ---- start-up

void Main::init() {
    if (initialized_) return;
    initialized_ = true;
    auto stage = stageOf(*this);
    // 1. Stage.
    stage->setScaleMode(u"showAll");
    stage->setAlign(u"TL");
    stage->setColor(0x000000);
    // 2. Screen awake, running in the background.
    auto app = flash::desktop::NativeApplication::nativeApplication();
    // Each request has its own try, so a refusal of one neither stops start-up nor skips the
    // other.
    try {
        app->setSystemIdleMode(u"keepAwake");
    } catch (const std::exception&) {
    }
    try {
        app->setExecuteInBackground(true);
    } catch (const std::exception&) {
    }
    // 3. Layers: the game's inside this movie, the host's own above it on the stage.
    gameLayer_ = flash::create<Sprite>();
    addChild(gameLayer_);
    uiLayer_ = flash::create<Sprite>();
    // Being a child of the stage and not of this movie, uiLayer_ can be kept above everything else
    // there; raiseInterface restores that place.
    stage->addChild(uiLayer_);
    // 4. Frame handler.
    addEventListener(Event::ENTER_FRAME, this, &Main::onEnterFrame);
    // 5. Uncaught errors of the host movie.
    if (auto info = std::dynamic_pointer_cast<flash::display::LoaderInfo>(loaderInfo()))
        info->uncaughtErrorEvents()->addEventListener(flash::events::UncaughtErrorEvent::UNCAUGHT_ERROR, this,
                                                      &Main::onUncaught);
    else
        flash::Player::current().uncaughtErrorEvents().addEventListener(
            flash::events::UncaughtErrorEvent::UNCAUGHT_ERROR, this, &Main::onUncaught);
    // 6. The Back key, weakly.
    app->addEventListener(flash::events::KeyboardEvent::KEY_DOWN, this, &Main::onBackKey, false, 0, true);
    // 7. The file cache and the loader hooks.
    cache_ = std::make_shared<SwfFixer>([weak = weakAs<Main>()](const std::u16string& line) {
        if (auto self = weak.lock()) self->log(line);
    });
    cache_->install();
    cache_->pruneOld();
    // 8. Settings.
    readSettings();
    // Follows readSettings because takeSettings needs the values, and precedes the menu, which
    // receives *display_ by reference.
    display_ = std::make_unique<DisplayControl>(stage, services(), uiLayer_);
    display_->takeSettings(values_);
    menu_ = std::make_unique<NativeMenu>(services(), menuActions(), *display_);
    // 9. The game's old stores, once.
    cleanOldGameCache();
    // 10. Windowed only when the player chose so.
    if (!values_.fullScreen) display_->applyFullScreen();
    // 11. Frame rate and quality, re-imposed every 2000 ms (12) for the life of the app.
    display_->applyPerformance();
    performanceTimer_ = flash::Player::current().schedule(
        DisplayControl::ENFORCE_EVERY_MS,
        [weak = weakAs<Main>()] {
            // The weak pointer keeps the repeating timer from holding Main alive, which would stop
            // the destructor from ever cancelling it.
            if (auto self = weak.lock()) self->display_->enforcePerformance();
        },
        true);
    // 13. Stage size changes.
    stage->addEventListener(Event::RESIZE, this, &Main::onStageResize);
    // 14. Start screen, menu button, touch controls.
    buildStartScreen();
    buildControls();
    // 15. What runs us.
    logRuntime();
    // 16. The extension.
    webLogin_ = flash::create<br::vandrel::air::WebLogin>();
    if (!webLogin_->available()) {
        // The status text needs the start screen built in step 14. Returning here leaves the host
        // running without a status listener or a picker.
        setStatus(u"ERRO: extensão de login não carregou.");
        log(u"extensão " + br::vandrel::air::WebLogin::EXTENSION_ID + u": contexto ausente");
        return;
    }
    // 17.
    webLogin_->addEventListener(flash::events::StatusEvent::STATUS, this, &Main::onLoginStatus);
    // 18. A restart may have asked for the login page straight away.
    bool autoLogin = false;
    try {
        // strictEquals accepts only a real boolean true, so an absent key or a stored 1 leads to
        // the picker.
        autoLogin = settings_ && settings_->data()->getProperty(u"autoLogin").strictEquals(Value(true));
    } catch (const std::exception&) {
    }
    if (autoLogin) {
        // Cleared before the page opens, so the request counts once and the next ordinary start
        // shows the picker.
        saveSetting(u"autoLogin", false);
        openLogin(HOME());
    } else {
        showPlatformPicker();
    }
}

void Main::readSettings() {
    try {
        settings_ = flash::net::SharedObject::getLocal(u"vandrel_settings");
    } catch (const std::exception&) {
        // A null settings_ means running without a store: the defaults stay, and saveSetting
        // returns without doing anything.
        settings_.reset();
    }
    if (!settings_) return;
    try {
        values_.read([this](std::u16string_view key) { return settings_->data()->getProperty(key); });
    } catch (const std::exception&) {
    }
    // Also reached when the read broke off midway; the platform is then either the stored, clamped
    // one or the default 0.
    platformIdx_ = values_.platform;
}

void Main::saveSetting(const std::u16string& key, const Value& value) {
    if (!settings_) return;
    try {
        settings_->data()->setProperty(key, value);
        // Flushed on each save, so a value is handed to storage before a restart that may follow
        // at once.
        settings_->flush();
    } catch (const std::exception&) {
    }
}

void Main::cleanOldGameCache() {
    try {
        // Without a settings store the mark can't be kept, and the cleaning then runs at each
        // start.
        if (settings_ && settings_->data()->getProperty(u"oldCacheCleaned").strictEquals(Value(true))) return;
        flash::net::SharedObject::getLocal(u"quillon/files", Value(u"/"))->clear();
        int64_t deleted = 0;
        CacheFiles::walk(flash::net::SharedObject::folder(), [&](const CacheFiles::FilePtr& file) {
            const std::u16string name = file->name();
            // A prefix test: names that begin with "vandrel_settings" are spared, because the
            // host's own settings live under the same folder.
            if (name.rfind(u"vandrel_settings", 0) == 0) return;
            try {
                // Apart from "files.sol", only files above 65536 bytes go, so small shared objects
                // stay. The inner try lets one unreadable file be skipped without ending the walk.
                if ((name == u"files.sol" || file->size() > 65536) && CacheFiles::remove(file)) ++deleted;
            } catch (const std::exception&) {
            }
        }, true);
        if (settings_) {
            // Marked only after the walk, so an exception on the way leaves the mark unset and the
            // next start tries again.
            settings_->data()->setProperty(u"oldCacheCleaned", true);
            settings_->flush();
        }
        if (deleted > 0) log(u"cache antigo do jogo apagado (" + num(deleted) + u" arquivos)");
    } catch (const std::exception& e) {
        log(u"limpeza do cache antigo: " + errorText(e));
    }
}

void Main::buildStartScreen() {
    auto stage = stageOf(*this);
    menuScreen_ = flash::create<StartScreen>(stage->stageWidth(), stage->stageHeight());
    menuScreen_->onPlay = [this] { showPlatformPicker(); };
    menuScreen_->onLogout = [this] { logout(); };
    uiLayer_->addChild(menuScreen_);
}

void Main::buildControls() {
    auto stage = stageOf(*this);
    const std::weak_ptr<Main> weak = weakAs<Main>();
    menuButton_ = flash::create<MenuButton>(stage);
    menuButton_->onTap = [weak] {
        if (auto self = weak.lock()) self->menu_->togglePopup();
    };
    uiLayer_->addChild(menuButton_);
    // Without a settings store the controls get a null data object and must cope with it.
    controls_ = flash::create<TouchControls>(stage, settings_ ? settings_->data() : nullptr);
    controls_->log = [weak](const std::u16string& message) {
        if (auto self = weak.lock()) self->log(message);
    };
    controls_->onSave = [weak](const std::u16string& key, const Value& value) {
        if (auto self = weak.lock()) self->saveSetting(key, value);
    };
    controls_->onZoom = [weak](int32_t direction) {
        if (auto self = weak.lock()) self->zoomStep(direction);
    };
    controls_->setVisible(false);
    // Inserting at the button's own index pushes the button up by one: if it was at 1, the
    // controls take 1 and the button moves to 2, staying above them.
    uiLayer_->addChildAt(controls_, uiLayer_->getChildIndex(menuButton_));
    // The rebuild comes after the log and save callbacks are set and the controls are in the
    // layer.
    controls_->rebuild();
    menu_->setControls(controls_);
}

HostServices Main::services() {
    // Main owns everything these are handed to, so they never outlive it.
    HostServices s;
    // These lambdas capture plain `this`, so a copy of the services must not be passed to anything
    // that can outlive Main.
    s.log = [this](const std::u16string& message) { log(message); };
    s.saveSetting = [this](const std::u16string& key, const Value& value) { saveSetting(key, value); };
    s.playing = [this] { return playing_; };
    s.gameDomain = [this] { return cache_->gameDomain(); };
    s.extensionAvailable = [this] { return webLogin_ && webLogin_->available(); };
    s.showList = [this](const std::u16string& title, const std::vector<std::u16string>& items) {
        if (webLogin_) webLogin_->showMenu(title, items);
    };
    s.showText = [this](const std::u16string& title, const std::u16string& text) {
        if (webLogin_) webLogin_->showText(title, text);
    };
    s.setSurfaceSize = [this](int32_t width, int32_t height, bool nudge) {
        if (webLogin_) webLogin_->setSurfaceSize(width, height, nudge);
    };
    s.keepAlive = [this](bool on) {
        if (webLogin_) webLogin_->keepAlive(on);
    };
    s.restartApp = [this] {
        if (webLogin_) webLogin_->restartApp();
    };
    s.clearSession = [this] {
        if (webLogin_) webLogin_->clearSession();
    };
    return s;
}

NativeMenu::Actions Main::menuActions() {
    NativeMenu::Actions a;
    a.showLog = [this] { showLog(); };
    a.showPlatformPicker = [this] { showPlatformPicker(); };
    a.pickPlatform = [this](int32_t index) { pickPlatform(index); };
    // Indexes without a check; platformIdx_ stays in range because the settings clamp it and
    // pickPlatform rejects other values.
    a.platformTitle = [this] { return PLATFORMS[static_cast<size_t>(platformIdx_)].title; };
    a.showMenu = [this](const std::u16string& status) { showMenu(status); };
    a.openHome = [this] { openLogin(HOME()); };
    a.cacheSize = [this] {
        // The menu gets 0 when the size can't be read, so a failing cache doesn't keep it from
        // opening.
        try {
            return cache_->cacheSize();
        } catch (const std::exception&) {
            return 0.0;
        }
    };
    a.clearCache = [this] { cache_->clearCache(); };
    return a;
}

const std::u16string& Main::menuMode() const {
    // The return type is a reference, so the text used before the menu exists has to outlive the
    // call.
    static const std::u16string beforeStart = u"main";
    return menu_ ? menu_->mode() : beforeStart;
}

void Main::restartApp(bool autoLogin) { menu_->restartApp(autoLogin); }

std::u16string Main::cacheSummary() const {
    if (!cache_) return {};
    // Stays 0 if reading the size fails; the hit and miss counts are still reported.
    double size = 0;
    try {
        size = cache_->cacheSize();
    } catch (const std::exception&) {
    }
    const RunRecord& run = cache_->record();
    return u"Cache: " + num(run.cacheHits) + u" arquivos lidos do celular (" + mbText(run.cacheHitBytes) +
           u"), " + num(run.cacheMiss) + u" baixados da internet | total no celular " +
           mbText(static_cast<int64_t>(size));
}

void Main::showLog() {
    if (webLogin_) webLogin_->showText(u"Log do app", cacheSummary() + u"\n\n" + lines_.joined());
}

void Main::logRuntime() {
    using flash::system::Capabilities;
    log(u"runtime " + Capabilities::version() + u" | " + Capabilities::os() + u" | tela " +
        num(Capabilities::screenResolutionX()) + u"x" + num(Capabilities::screenResolutionY()));
}

void Main::logout() {
    // Only a clearing that happened earns the message that the player is signed out.
    try {
        // A missing extension and a refused clearing end alike, with the failure message. An
        // exception is logged as well.
        if (!webLogin_ || !webLogin_->clearSession()) {
            setStatus(u"Não foi possível sair da conta.");
            return;
        }
    } catch (const std::exception& e) {
        log(u"sair da conta: " + errorText(e));
        setStatus(u"Não foi possível sair da conta.");
        return;
    }
    setStatus(u"Você saiu da conta.");
    log(u"cookies apagados");
}

// ---- frame, stage and keys

void Main::raiseInterface() {
    if (!uiLayer_) return;
    auto parent = uiLayer_->parentObject();
    if (!parent) return;
    // Top is the highest child index. The comparison skips the move when the layer is already
    // there, which is the usual case as log calls this for each line.
    const int32_t top = parent->numChildren() - 1;
    if (top >= 0 && parent->getChildAt(top) != uiLayer_) parent->setChildIndex(uiLayer_, top);
}

void Main::onEnterFrame(Event&) {
    if (display_) display_->onFrame();
    // Recomputed every frame, so no launch or menu path has to switch the controls itself. They
    // show only with a game loaded and the start screen hidden.
    if (controls_) controls_->setVisible(playing_ && menuScreen_ && !menuScreen_->visible());
    auto stage = stageOf(*this);
    if (!stage || stage->numChildren() == 0) return;
    if (stage->getChildAt(stage->numChildren() - 1) != uiLayer_) raiseInterface();
}

void Main::onStageResize(Event&) {
    auto stage = stageOf(*this);
    if (!stage) return;
    const std::u16string size = num(stage->stageWidth()) + u"x" + num(stage->stageHeight());
    // Repeated resize events with unchanged dimensions would otherwise fill the bounded log.
    if (size == lastStageSize_) return;
    lastStageSize_ = size;
    log(u"palco: " + size);
}

void Main::onBackKey(flash::events::KeyboardEvent& event) {
    if (event.keyCode() != BACK_KEY) return;
    // The device's Back key would leave the app.
    event.preventDefault();
    // Keeps later listeners on the same object from handling the key too; the popup is toggled in
    // their place.
    event.stopImmediatePropagation();
    if (menu_) menu_->togglePopup();
}

// ---- log, status, uncaught errors

void Main::log(const std::u16string& message) {
    lines_.add(message);
    raiseInterface();
}

void Main::setStatus(const std::u16string& text) {
    if (menuScreen_) menuScreen_->setStatus(text);
}

std::u16string Main::describeUncaught(const flash::events::UncaughtErrorEvent& event) {
    try {
        // Rethrowing is the way to learn the type held by an exception_ptr. With no stored error
        // nothing is thrown, and the event's own text is returned at the end.
        if (event.error()) std::rethrow_exception(event.error());
    } catch (const flash::Error& e) {
        return std::u16string(e.name()) + u" #" + num(e.errorID()) + u": " + e.message();
    } catch (const flash::events::ErrorEvent& e) {
        // Error events can be thrown as values too. The specific handlers stand before
        // std::exception because the first matching one wins, and the general one would lose the
        // name and number.
        return e.type() + u" #" + num(e.errorID()) + u": " + e.text();
    } catch (const std::exception& e) {
        return flash::fromUtf8(e.what());
    } catch (const Value& v) {
        return v.toString();
    } catch (...) {
        return u"erro desconhecido";
    }
    return event.text();
}

void Main::onUncaught(flash::events::UncaughtErrorEvent& event) {
    std::u16string text = describeUncaught(event);
    // Bounds what a single error can add to the log; the prefix written below comes on top of the
    // limit.
    if (text.size() > UNCAUGHT_TEXT_LIMIT) text.resize(UNCAUGHT_TEXT_LIMIT);
    log(u"erro não tratado: " + text);
    event.preventDefault();
}

// ---- extension status and the picker

void Main::onLoginStatus(flash::events::StatusEvent& event) {
    const std::u16string& code = event.code();
    const std::u16string& level = event.level();
    // For "game" the level is the address of the game page, which starts the launch. It carries
    // login values, so it is not logged here.
    if (code == u"game") {
        startGame(level);
    } else if (code == u"res") {
        log(level);
    } else if (code == u"surf") {
        display_->checkSurface(level);
    } else if (code == u"zoom") {
    } else if (code == u"menu") {
        const double index = flash::parseInt(level, 10);
        // A level that isn't a number is passed on as -1, since converting NaN to an integer is
        // undefined.
        menu_->onMenu(std::isnan(index) ? -1 : static_cast<int32_t>(index));
    } else if (code == u"cancel") {
        log(u"login fechado pelo usuário");
        setStatus(u"Toque em JOGAR para entrar.");
    } else {
        log(u"login: " + code + u" " + level);
    }
}

void Main::pickPlatform(int32_t index) {
    if (index < 0 || index >= static_cast<int32_t>(PLATFORMS.size())) return;
    platformIdx_ = index;
    // Saved before the restart below, because the new run learns the platform only from the store.
    saveSetting(u"platform", index);
    log(u"plataforma: " + PLATFORMS[static_cast<size_t>(index)].title);
    // A loaded game goes with a restart; the next start opens this platform's login page.
    if (playing_) {
        restartApp(true);
        return;
    }
    openLogin(HOME());
}

void Main::showPlatformPicker() {
    // The list is answered later by a "menu" status that onLoginStatus hands to menu_, so the mode
    // is set before the list appears.
    menu_->setMode(u"platform");
    setStatus(u"Escolha a plataforma…");
    std::vector<std::u16string> titles;
    for (size_t i = 0; i < PLATFORMS.size(); ++i)
        titles.push_back(PLATFORMS[i].title + (static_cast<int32_t>(i) == platformIdx_ ? u"  ✓ (última usada)" : u""));
    try {
        if (webLogin_) webLogin_->showMenu(u"Escolha a plataforma", titles);
    } catch (const std::exception& e) {
        log(u"plataformas: " + errorText(e));
    }
}

// ---- game launch

void Main::openLogin(const std::u16string& address) {
    setStatus(u"Faça login e escolha o servidor…");
    // Only the log gets the shortened address; start receives it whole.
    log(u"abrindo login: " + withoutQuery(address));
    try {
        if (webLogin_) webLogin_->start(address);
    } catch (const std::exception& e) {
        log(u"falha ao abrir login: " + errorText(e));
        setStatus(u"Não foi possível abrir o login.");
    }
}

// Three outcomes race: the download completes, it fails, or the time runs out. Each calls decide,
// the first one wins, and a size of 0 stands for unknown and selects the base file. The launch
// therefore goes ahead even when the server never answers.
void Main::startGame(const std::u16string& address) {
    const GameAddress pieces = GameAddress::parse(address);
    setStatus(u"Verificando a versão do jogo…");
    if (menuScreen_) menuScreen_->setVisible(false);

    // A separate id for each probe lets an older one finish without closing the transfer of a
    // newer one.
    const uint64_t id = nextProbe_++;
    // Shared because the timer and the listeners each hold their own copy of decide; a plain
    // captured bool would be set in one copy only.
    auto decided = std::make_shared<bool>(false);
    std::weak_ptr<Main> weak = weakAs<Main>();
    auto decide = [weak, decided, address, id](int64_t size) {
        if (*decided) return;
        *decided = true;
        auto self = weak.lock();
        if (!self) return;
        // A probe that timed out must not hold its transfer (and the server) any longer.
        if (auto probe = self->probes_.find(id); probe != self->probes_.end()) {
            // The local pointer keeps the loader alive after the map's reference is erased, both
            // for close and for a completion handler that may still be running.
            const auto loader = probe->second;
            self->probes_.erase(probe);
            loader->close();
        }
        const auto choice = EditionChoice::forSize(size, [](const std::u16string& file) {
            try {
                return flash::filesystem::File::applicationDirectory()->resolvePath(file)->exists();
            } catch (const std::exception&) {
                // A failed lookup counts as not stored, which leads to the base file instead of an
                // error.
                return false;
            }
        });
        if (choice.logLine) self->log(*choice.logLine);
        self->launchGame(address, choice.file);
    };
    // Scheduled before the request is made, so a request that brings no event at all still ends in
    // a launch.
    flash::Player::current().schedule(PROBE_TIMEOUT_MS, [decide] { decide(0); });
    try {
        auto probe = flash::create<flash::net::URLLoader>();
        probe->setDataFormat(u"binary");
        // A plain pointer, because a shared one captured in the loader's own listener would form a
        // cycle. The entry in probes_ keeps the loader alive during the transfer.
        flash::net::URLLoader* raw = probe.get();
        probe->addEventListener(Event::COMPLETE, [decide, raw](Event&) {
            const auto bytes = raw->bytes();
            decide(bytes ? static_cast<int64_t>(bytes->length()) : 0);
        });
        const auto failed = [decide](Event&) { decide(0); };
        probe->addEventListener(flash::events::IOErrorEvent::IO_ERROR, failed);
        probe->addEventListener(flash::events::SecurityErrorEvent::SECURITY_ERROR, failed);
        probes_.emplace(id, probe);
        // The clock makes the address differ between probes: 5321.7 ms gives "rnd=5321".
        const double sinceStart = flash::Player::current().timeMs();
        probe->load(flash::create<flash::net::URLRequest>(pieces.directory + u"Loading.swf?rnd=" +
                                                          num(static_cast<int64_t>(sinceStart))));
    } catch (const std::exception&) {
        // Erased first, so decide finds no entry and doesn't close a loader whose request failed
        // to start. Erasing an absent id does nothing.
        probes_.erase(id);
        decide(0);
    }
}

void Main::launchGame(const std::u16string& address, const std::u16string& file) {
    const GameAddress pieces = GameAddress::parse(address);
    std::shared_ptr<flash::utils::ByteArray> bytes;
    // The file is read before the old game is unloaded. If reading fails, showMenu does the
    // unloading and shows the start screen again, which startGame had hidden.
    try {
        auto stream = flash::create<flash::filesystem::FileStream>();
        stream->open(flash::filesystem::File::applicationDirectory()->resolvePath(file), u"read");
        bytes = flash::create<flash::utils::ByteArray>();
        if (stream->bytesAvailable() > 0) stream->readBytes(*bytes, 0, stream->bytesAvailable());
        stream->close();
    } catch (const std::exception& e) {
        log(u"falha ao ler game/Loading.swf: " + errorText(e));
        showMenu(u"Arquivo do jogo ausente no app.");
        return;
    }
    auto parameters = flash::newObject();
    for (const auto& [name, value] : pieces.movieParameters()) parameters->setProperty(name, Value(value));
    const auto site = GameAddress::param(pieces.query, u"site");
    log(file + u" corrigido: " + num(bytes->length()) + u" bytes | config " + pieces.directory + u"config.xml");
    // A missing site is written as "null", which tells it apart from one present but empty.
    log(u"servidor " + pieces.host + u" | site=" + (site ? *site : std::u16string(u"null")));
    setStatus(u"Carregando o jogo…");
    unloadGame();
    display_->forgetGameClasses();
    // Has to follow unloadGame, which sets playing_ to false.
    playing_ = true;
    if (menuScreen_) menuScreen_->setVisible(false);
    try {
        if (webLogin_) webLogin_->keepAlive(true);
    } catch (const std::exception& e) {
        // Keeping alive in the background is optional: its failure is logged and the launch
        // continues.
        log(u"segundo plano: " + errorText(e));
    }

    loader_ = flash::create<flash::display::Loader>();
    auto info = loader_->contentLoaderInfo();
    // All listeners are attached before loadBytes, so an early event is not lost.
    info->addEventListener(flash::events::ProgressEvent::PROGRESS, this, &Main::onProgress);
    info->addEventListener(Event::INIT, this, &Main::onGameInit);
    info->addEventListener(Event::COMPLETE, this, &Main::onGameComplete);
    info->addEventListener(flash::events::IOErrorEvent::IO_ERROR, this, &Main::onGameIoError);
    info->addEventListener(flash::events::SecurityErrorEvent::SECURITY_ERROR, this, &Main::onGameSecurityError);
    loader_->uncaughtErrorEvents()->addEventListener(flash::events::UncaughtErrorEvent::UNCAUGHT_ERROR, this,
                                                     &Main::onUncaught);
    gameLayer_->addChild(loader_);

    auto hostDomain = flash::system::ApplicationDomain::currentDomain();
    // The movie's own domain is preferred as parent, with the current domain as the fallback. The
    // game gets a new child domain for each launch, so its classes stay apart from those of an
    // earlier game.
    if (auto own = std::dynamic_pointer_cast<flash::display::LoaderInfo>(loaderInfo())) hostDomain = own->applicationDomain();
    auto context = flash::create<flash::system::LoaderContext>(
        false, std::make_shared<flash::system::ApplicationDomain>(hostDomain));
    // AIR refuses to load bytes that contain code unless this is set.
    context->allowCodeImport = true;
    context->parameters = parameters;
    try {
        loader_->loadBytes(bytes, context);
    } catch (const std::exception& e) {
        log(u"ERRO de rede ao carregar Loading.swf: " + errorText(e));
        showMenu(u"Falha ao carregar o jogo. Tente de novo.");
    }
}

void Main::onProgress(flash::events::ProgressEvent& event) {
    // Avoids dividing by a total that is not known yet.
    if (event.bytesTotal() <= 0) return;
    const auto pct = static_cast<int32_t>(std::floor(100 * event.bytesLoaded() / event.bytesTotal()));
    // Logs in steps of at least 25 points. With lastPct_ at -1 the first line comes at 24% or
    // later; after 30% the next needs 55%. The value 100 is logged whatever came before.
    if (pct >= lastPct_ + 25 || pct == 100) {
        log(u"Loading.swf " + num(pct) + u"%");
        lastPct_ = pct;
    }
}

void Main::onGameInit(Event& event) {
    // The domain is stored first, so the gameDomain service can already return it when the display
    // control applies its settings below.
    if (auto info = event.currentTargetAs<flash::display::LoaderInfo>()) cache_->setGameDomain(info->applicationDomain());
    display_->applyResolution();
    display_->applyPerformance();
}

void Main::onGameComplete(Event& event) {
    auto info = event.currentTargetAs<flash::display::LoaderInfo>();
    if (!info) return;
    log(u"Loading.swf carregado (AS" + num(info->actionScriptVersion()) + u", SWF " + num(info->swfVersion()) + u")");
}

void Main::onGameIoError(Event& event) {
    const auto* e = dynamic_cast<flash::events::ErrorEvent*>(&event);
    // The handler is declared for the base Event, so the text is available only if the cast
    // succeeds; otherwise the line ends after the colon.
    log(u"ERRO de rede ao carregar Loading.swf: " + (e ? e->text() : std::u16string()));
    showMenu(u"Falha ao carregar o jogo. Tente de novo.");
}

void Main::onGameSecurityError(Event& event) {
    const auto* e = dynamic_cast<flash::events::ErrorEvent*>(&event);
    log(u"ERRO de segurança: " + (e ? e->text() : std::u16string()));
}

void Main::unloadGame() {
    if (loader_) {
        try {
            loader_->unloadAndStop();
        } catch (const std::exception&) {
        }
        // Done even when unloadAndStop threw, so a dead loader doesn't stay in the game layer.
        if (auto parent = loader_->parentObject()) parent->removeChild(loader_);
        loader_.reset();
    }
    // Resets the progress steps, so the next load logs from the start again.
    lastPct_ = -1;
    playing_ = false;
    try {
        // Restores the scale mode set in init, in case it was changed while the game ran.
        if (auto stage = stageOf(*this)) stage->setScaleMode(u"showAll");
    } catch (const std::exception&) {
    }
}

void Main::showMenu(const std::u16string& message) {
    // Comes first because it clears playing_; the start screen is then shown with no game loaded.
    // Calling it without a game is fine, as the null loader_ is skipped.
    unloadGame();
    try {
        if (webLogin_) webLogin_->keepAlive(false);
    } catch (const std::exception&) {
    }
    if (menuScreen_) menuScreen_->setVisible(true);
    setStatus(message);
}

// A namespace-scope object, so its constructor makes the class known under the name "Main" without
// an explicit call.
const auto registration = flash::Registration<Main>(u"Main", u"flash.display.Sprite", "host");

}  // namespace host
