/*
 * Carries a preloader movie from its first frame to the boot of the game client. Movie parameters
 * lead to the config, then the account check, the queued login and the version tables; an active
 * account goes on through the UI module and background picture to NormalLuncher, while another
 * goes to the new-player class. The steps are asynchronous, and the completion of one starts the
 * next. road_ names the current step, and several handlers test it to drop late or repeated calls.
 * _config and _userInfo gather what the steps learn and are handed to whichever launcher takes
 * over. halt() ends the run by setting road_ to Stopped and letting go of whatever is still
 * pending.
 */
#include "Loading.h"

#include <array>
#include <cmath>
#include <unordered_set>
#include <utility>

#include "LoginResultValue.h"
#include "MD5Installer.h"
#include "Md5Versions.h"

#include "com/jostrel/loader/DisplayLoader.h"
#include "com/jostrel/loader/LoaderManagerII.h"
#include "com/jostrel/loader/LoaderSavingManager.h"
#include "com/jostrel/loader/data/LoaderInfo.h"
#include "com/jostrel/loader/data/LoaderPriority.h"
#include "com/jostrel/toplevel/StageReferance.h"
#include "com/jostrel/ui/ComponentSetting.h"
#include "com/jostrel/ui/LayerManager.h"
#include "com/jostrel/utils/ClassUtils.h"
#include "edition/Editions.h"
#include "edition/PreloaderRun.h"
#include "edition/RunningPreloader.h"
#include "flash/core/Error.h"
#include "flash/core/Math.h"
#include "flash/core/NumberText.h"
#include "flash/core/Registration.h"
#include "flash/core/Trace.h"
#include "flash/core/UriCoding.h"
#include "flash/crypto/Md5.h"
#include "flash/crypto/SecureRandom.h"
#include "flash/display/LoaderInfo.h"
#include "flash/display/Stage.h"
#include "flash/events/ErrorEvent.h"
#include "flash/events/Event.h"
#include "flash/events/IOErrorEvent.h"
#include "flash/events/SecurityErrorEvent.h"
#include "flash/net/URLRequest.h"
#include "flash/net/URLVariables.h"
#include "flash/net/navigateToURL.h"
#include "flash/swf/MovieDefinition.h"
#include "flash/system/Capabilities.h"
#include "flash/system/LoaderContext.h"
#include "flash/system/Security.h"
#include "flash/tween/TweenPlugin.h"
#include "flash/utils/ByteArray.h"
#include "flash/xml/XMLList.h"
#include "loading/MaxLoading.h"
#include "loading/SmallLoading.h"
#include "manager/DesktopManager.h"
#include "manager/ExternalInterfaceManager.h"
#include "newbie/NoviceRequest.h"
#include "preloader/LoginPreload.h"
#include "preloader/NormalLuncher.h"
#include "preloader/TipText.h"
#include "preloader/WholePart.h"
#include "queue/LoginQueue.h"
#include "queue/LoginQueueView.h"
#include "utils/CrytoUtils.h"

using com::jostrel::ui::ComponentSetting;
using flash::Value;
using flash::events::Event;
using flash::xml::XML;
using manager::DesktopManager;
using manager::ExternalInterfaceManager;

namespace {

// Where the edition's movie keeps the code it names for itself.
constexpr uint32_t kEditionPoolIndex = 1;
// tempPassword is a whole number below this.
constexpr double kTempPasswordRange = 10000000;
// Unlike tempPassword, this draw is not rounded down, so LOGIN_RND keeps its fraction: a draw of
// 0.25678 gives 2567.8.
constexpr double kLoginRndRange = 10000;

// The launcher of the preloader that runs now; a new start forgets it.
edition::PreloaderStatic<const Loading*> runningLauncher{nullptr};

// Gives null as soon as one link is absent: the loader info, its movie or the string at the pool
// index. initialize() turns that null into an error.
const edition::Edition* editionOfMovie(const Loading& root) {
    const auto info = flash::display::LoaderInfo::of(root);
    const auto movie = info ? info->movie() : nullptr;
    const std::u16string* code = movie ? movie->poolString(kEditionPoolIndex) : nullptr;
    return code ? edition::Editions::byCode(*code) : nullptr;
}

// Settings are read from the value attribute of a direct child, so an element of the same name
// deeper in the tree does not count.
std::u16string childValue(const XML& parent, std::u16string_view name) {
    return parent.elements(name)->attribute(u"value");
}

// A class of a later part of the road, by name in the preloader's own domain; none until it is there.
std::shared_ptr<flash::ClassInfo> preloaderClass(const std::shared_ptr<flash::display::LoaderInfo>& info,
                                                 std::u16string_view name) {
    auto domain = info ? info->applicationDomain() : nullptr;
    // Without a domain from the loader info the lookup falls back on the shared UI source domain,
    // which loadConfig() sets from the context it creates.
    if (!domain) domain = com::jostrel::utils::ClassUtils::uiSourceDomain();
    return domain ? domain->findDefinition(name) : nullptr;
}

// A port 8080 that ends the address's authority (after "://", up to the path, query or fragment).
std::u16string withoutPort8080(std::u16string address) {
    constexpr std::u16string_view port = u":8080";
    const size_t scheme = address.find(u"://");
    // Without a scheme the authority is taken to start at the first character. For "host:8080/x"
    // the slash is at 9, the five characters before it match, and "host/x" remains. "host:80801/x"
    // stays whole, because the last five characters of its authority are "80801".
    const size_t start = scheme == std::u16string::npos ? 0 : scheme + 3;
    size_t end = address.find_first_of(u"/?#", start);
    if (end == std::u16string::npos) end = address.size();
    if (end - start >= port.size() && std::u16string_view(address).substr(end - port.size(), port.size()) == port)
        address.erase(end - port.size(), port.size());
    return address;
}

std::u16string decimal(double whole) {
    return flash::numberToString(whole);
}

}  // namespace

// ---- start

void Loading::initialize() {
    // The edition comes before anything else of the preloader: starting it resets every static.
    const edition::Edition* own = editionOfMovie(*this);
    // Thrown before the start below, so a movie without a known edition does not reset the statics
    // of a preloader that is already running.
    if (!own) throw flash::ArgumentError(u"The preloader movie names no known edition.", 2004);
    edition::RunningPreloader::start(*own);
    // Has to follow the start, which clears this static along with the others; set earlier, the
    // pointer would be lost and onUnload() would not recognise its own launcher.
    runningLauncher = this;
    // The reset hook holds the launcher weakly, so being registered does not keep it alive; a
    // launcher already gone is passed over.
    std::weak_ptr<Loading> weak = sharedAs<Loading>();
    reset_ = edition::ResetRegistry::add([weak] {
        if (auto self = weak.lock()) self->halt();
    });
    Sprite::initialize();
    // A movie that already stands on the stage gets no further added event for it, so init() runs
    // at once; otherwise it waits for the event.
    if (stage())
        init();
    else
        addEventListener(Event::ADDED_TO_STAGE, this, &Loading::onAddedToStage);
}

void Loading::onAddedToStage(Event&) {
    init();
}

void Loading::init() {
    // The added event can come again when the movie is moved on the display list, and it can come
    // after a halt; neither may set up listeners and requests a second time.
    if (started_ || road_ == Road::Stopped) return;
    started_ = true;
    const auto& profile = edition::launcher();
    if (profile.activatesTweenPlugins)
        flash::tween::TweenPlugin::activate({flash::tween::Plugin::TransformAroundCenter, flash::tween::Plugin::MotionBlur});
    removeEventListener(Event::ADDED_TO_STAGE, this, &Loading::onAddedToStage);
    ExternalInterfaceManager::instance()->isSafeFlash();

    const auto stage = stageObject();
    // Held weakly, so later users lock it first and have to cope with a stage that has gone.
    stage_ = stage;
    stage->setAlign(u"TL");
    stage->setScaleMode(u"noScale");
    stage->addEventListener(Event::RESIZE, this, &Loading::__stageResizeHandler);
    com::jostrel::toplevel::StageReferance::setup(stage);
    // The edition decides whether the layers are set up here or only after the loader info and
    // base address have been taken in below. The two tests are opposites, so it happens once in
    // either case.
    if (profile.layersRightAfterStage) setUpLayers(stage);

    const auto info = std::dynamic_pointer_cast<flash::display::LoaderInfo>(loaderInfo());
    ownInfo_ = info;
    if (info) info->addEventListener(Event::UNLOAD, this, &Loading::onUnload);
    // The class may not be defined yet in the preloader's domain; then the property is simply not
    // set.
    if (auto preload = preloaderClass(info, LOGIN_PRELOAD_CLASS)) preload->setProperty(u"rootInfo", Value(info));
    const auto params = info ? info->parameters() : nullptr;
    if (const Value* base = params ? params->findDynamic(u"base") : nullptr; base && !base->isNullish()) {
        // An empty base is treated like an absent one, so CLIENT_BASE keeps the value it had.
        if (const std::u16string text = base->toString(); !text.empty()) ComponentSetting::CLIENT_BASE = Value(text);
    }
    if (!profile.layersRightAfterStage) setUpLayers(stage);

    auto bridge = ExternalInterfaceManager::instance();
    bridge->setup();
    bridge->setSelfAdapting();
    DesktopManager::Instance()->checkIsDesktop();

    _tip = preloader::TipText::make();

    _userInfo = flash::newObject();
    // The order matters: the parameters go into the members first, and fillUserRecord() then
    // copies those members into the record. A parameter read after that would not reach the
    // record.
    readMovieParameters();
    fillUserRecord();
    road_ = Road::Started;
    loadConfig();
}

// Goes by the edition's list of names, so a parameter that readParameter() knows but the edition
// does not list is ignored. Absent, null and empty values leave the member's default in place.
void Loading::readMovieParameters() {
    const auto info = std::dynamic_pointer_cast<flash::display::LoaderInfo>(loaderInfo());
    const auto params = info ? info->parameters() : nullptr;
    if (!params) return;
    for (const auto& name : edition::launcher().movieParameters) {
        const Value* value = params->findDynamic(name);
        if (!value || value->isNullish()) continue;
        if (const std::u16string text = value->toString(); !text.empty()) readParameter(name, text);
    }
}

// Values are mostly kept as text. A config address of a single character is refused, so the
// default address stays; http is compared with its colon, as in "https:"; and custom becomes the
// text "true" or "false", not a boolean, with "fb" alone giving "true".
void Loading::readParameter(const std::u16string& name, const std::u16string& value) {
    if (name == u"user") _user = value;
    else if (name == u"key") _pass = value;
    else if (name == u"site") _site = value;
    else if (name == u"p2") _p2 = value;
    else if (name == u"logintype") readLoginType(value);
    else if (name == u"config" && value.size() > 1) _configURL = value;
    else if (name == u"rid") _rid = value;
    else if (name == u"http") ComponentSetting::ISFROMHTTPS = value == u"https:";
    else if (name == u"custom") _custom = value == u"fb" ? u"true" : u"false";
    else if (name == u"playfb") _playfb = value;
    else if (name == u"steam") _steam = value;
    else if (name == u"sid") _sid = value;
}

void Loading::readLoginType(const std::u16string& value) {
    const auto& profile = edition::launcher();
    // Under this rule the raw value goes to the shared setting without a range check, and neither
    // _loginType nor the desktop type is touched.
    if (profile.loginType == edition::LoginTypeRule::Setting) {
        ComponentSetting::LOGIN_TYPE = Value(value);
        return;
    }
    // Anything but the four known values falls back to "1": "3" stays "3", while "7" or "03"
    // becomes "1". Of the accepted values just "2" and "4" go on to mark the desktop, "2" as the
    // old login and "4" as the new one.
    _loginType = value == u"1" || value == u"2" || value == u"3" || value == u"4" ? value : u"1";
    if (_loginType != u"2" && _loginType != u"4") return;
    auto desktop = DesktopManager::Instance();
    const bool old = _loginType == u"2";
    // Editions differ in how the desktop manager is told: through the type setter, through one
    // method for each kind, or not at all. _loginType has been set in each of these cases.
    switch (profile.desktopTypeWrite) {
        case edition::DesktopTypeWrite::Setter:
            desktop->setDesktopType(old ? DesktopManager::LOGIN_OLD : DesktopManager::LOGIN_NEW);
            break;
        case edition::DesktopTypeWrite::OldNew:
            old ? desktop->loginOld() : desktop->loginNew();
            break;
        case edition::DesktopTypeWrite::None:
            break;
    }
}

void Loading::fillUserRecord() {
    // A whole number below ten million from the secure source, as its decimal digits.
    const std::u16string temp = decimal(std::floor(flash::crypto::SecureRandom::number() * kTempPasswordRange));
    // The edition's list decides which fields exist, and a name not known here is skipped rather
    // than stored as undefined. tempPassword and key come from the same draw, key being the MD5
    // hex text of those digits, so the two always belong together. userId starts as 0 until the
    // account check or the login reply supplies one.
    for (const auto& field : edition::launcher().userRecordFields) {
        Value value;
        if (field == u"site") value = Value(_site);
        else if (field == u"user") value = Value(_user);
        else if (field == u"password") value = Value(_pass);
        else if (field == u"userId") value = Value(0);
        else if (field == u"p2") value = Value(_p2);
        else if (field == u"rid") value = Value(_rid);
        else if (field == u"custom") value = Value(_custom);
        else if (field == u"playfb") value = Value(_playfb);
        else if (field == u"sid") value = Value(_sid);
        else if (field == u"tempPassword") value = Value(temp);
        else if (field == u"key") value = Value(flash::crypto::Md5::hexOfText(temp));
        else continue;
        _userInfo->setDynamic(field, value);
    }
}

// ---- config

void Loading::loadConfig() {
    const auto info = std::dynamic_pointer_cast<flash::display::LoaderInfo>(loaderInfo());
    // The module domain is the preloader's own: the client's modules resolve the framework to it.
    auto context = flash::create<flash::system::LoaderContext>(false, info ? info->applicationDomain() : nullptr);
    // Lets content loaded through this context bring executable code with it, which modules
    // holding classes need.
    context->allowCodeImport = true;
    com::jostrel::loader::DisplayLoader::setContext(context);
    com::jostrel::utils::ClassUtils::setUiSourceDomain(context->applicationDomain);
    using com::jostrel::loader::LoaderSavingManager;
    if (edition::launcher().checksOpenShared) LoaderSavingManager::checkOpen_shared(flash::system::Capabilities::version());
    LoaderSavingManager::setup();

    // No failure handler: a failed request reaches the host as an uncaught error.
    _configLoader = flash::create<flash::net::URLLoader>();
    _configLoader->addEventListener(Event::COMPLETE, this, &Loading::__configLoadComplete);
    // The random number makes each address new, so that a cached config is not served. "c.xml"
    // becomes "c.xml?rnd=0.5", while "c.xml?v=1" already has a query and becomes
    // "c.xml?v=1&rnd=0.5".
    const char16_t* joint = _configURL.find(u'?') == std::u16string::npos ? u"?rnd=" : u"&rnd=";
    _configLoader->load(flash::create<flash::net::URLRequest>(_configURL + joint + flash::numberToString(flash::Math::random())));
    road_ = Road::ConfigRequested;
}

void Loading::__configLoadComplete(Event&) {
    if (road_ == Road::Stopped) return;
    // The text is taken out before the loader is released two lines on.
    const std::u16string text = _configLoader->data().toString();
    _configLoader->removeEventListener(Event::COMPLETE, this, &Loading::__configLoadComplete);
    _configLoader.reset();

    addChild(_tip);
    centreTip();
    const auto document = XML::parse(text);  // not well-formed: the host logs the error
    // The rewrite works on the whole document before any setting is read, so takeSettings() and
    // the later steps see the converted addresses.
    if (*ComponentSetting::ISFROMHTTPS) configConvertToHTTPS(*document);
    _config = document->descendants(u"config")->at(0);
    // Without a config element no further step is started, and road_ stays at ConfigRequested.
    if (!_config) {
        flash::events::ErrorEvent failed(SELECTLIST_LOAD_ERROR, false, false, CONFIG_FAIL_TEXT, 0);
        dispatchEvent(failed);  // nobody listens: it reaches the host as an uncaught error
        return;
    }
    // Comes before the key check, because the missing-site path needs _flashSite for the return
    // page and the account check needs _requestPath.
    takeSettings();
    // On false the message is already on screen and the return home is scheduled, so nothing more
    // is to be done here.
    if (!setRSAKey()) return;
    loadSelectList();
}

// Copies the config into the members and the shared settings that later steps read. Global values
// come from children of the config itself, while the login name, return page and Steam page come
// from the first NODE whose site matches; a site without a node yields empty texts and is reported
// afterwards by setRSAKey().
void Loading::takeSettings() {
    const auto& profile = edition::launcher();
    const XML& config = *_config;
    const auto nodes = config.descendants(u"NODE");
    std::shared_ptr<XML> siteNode;
    for (const auto& node : *nodes)
        if (node->attribute(u"site") == _site) {
            siteNode = node;
            break;
        }
    const auto fromSite = [&](std::u16string_view name) { return siteNode ? childValue(*siteNode, name) : u""; };

    // Before the site is known to exist: a missing site hands an empty title.
    ExternalInterfaceManager::instance()->setExternalInfo(fromSite(u"CLIENT_LOGIN_NAME"), childValue(config, u"VERSION"));
    _requestPath = childValue(config, u"REQUEST_PATH");
    _flashSite = fromSite(u"SITE");
    const std::u16string templatePath = childValue(config, u"TEMPLATE_PATH");
    ComponentSetting::REQUEST_PATH = Value(_requestPath);
    ComponentSetting::TEMPLATE_PATH = Value(templatePath);
    ComponentSetting::VERTION_PATH = Value(templatePath + u"version.xml");
    ComponentSetting::RESOURCE_PATH = Value(childValue(config, u"ResourcePath"));
    ComponentSetting::BACKUP_RESOURCE_PATH = Value(childValue(config, u"Backup_ResourcePath"));
    ComponentSetting::LANGUAGE = Value(childValue(config, u"LANGUAGE"));
    ComponentSetting::SITE = Value(_site);
    // Drawn once per start: the same for every download of the run.
    ComponentSetting::LOGIN_RND = flash::Math::random() * kLoginRndRange;
    // With steam given as "1", the site's STEAMSITE replaces the return page taken from SITE, even
    // when it is empty; returnHome() then opens no page.
    if (profile.readsSteam) {
        ComponentSetting::STEAM = _steam == u"1";
        if (*ComponentSetting::STEAM) _flashSite = fromSite(u"STEAMSITE");
    }
    if (profile.initsWorkedResourcePath) ComponentSetting::initWorkedResourcePath();

    com::jostrel::loader::DisplayLoader::setIsDebug(false);
    if (profile.setsIsOldres) com::jostrel::loader::DisplayLoader::setIsOldres(false);
    loading::MaxLoading::loadingSusliks = true;
    // An edition that leaves this option unset keeps whatever value MaxLoading already has.
    if (profile.showNetTips) loading::MaxLoading::showNetTips = *profile.showNetTips;
}

// Puts the key into the user record for loadLogin() and returns true. Otherwise it shows the
// missing-site message and returns false, so the caller only has to stop.
bool Loading::setRSAKey() {
    const auto nodes = _config->descendants(u"NODE");
    for (const auto& node : *nodes) {
        if (node->attribute(u"site") != _site) continue;
        // The first node of the site holds the key; one that gives no usable key is no site to log in to.
        const auto rsa = node->elements(u"RSAKey");
        try {
            const auto key = utils::CrytoUtils::generateRsaKey(rsa->attribute(u"PublicKeyModulus"),
                                                               rsa->attribute(u"publicExponent"));
            _userInfo->setDynamic(u"RSAkey", Value(key));
            return true;
        } catch (const flash::Error&) {
            // Leaves the loop instead of trying a later node of the same site, so a malformed key
            // ends in the same message as an unknown site.
            break;
        }
    }
    showMissingSite();
    return false;
}

void Loading::showMissingSite() {
    const auto& profile = edition::launcher();
    // The new text can have another width, so the tip is centred again straight after it is set.
    _tip->setText(profile.missingSiteBefore + _site + profile.missingSiteAfter);
    centreTip();
    road_ = Road::MissingSite;
    scheduleReturn();
}

// Once: the missing site and a refused login lead to it, never both.
void Loading::scheduleReturn() {
    // A nonzero id means that a return is already pending; a second call keeps the first timer and
    // its delay.
    if (returnTimer_) return;
    std::weak_ptr<Loading> weak = sharedAs<Loading>();
    returnTimer_ = edition::PreloaderRun::setTimeout(
        [weak] {
            // The id is zeroed before the return runs, since the timer has fired and halt() should
            // not clear an id that is used up.
            if (auto self = weak.lock()) {
                self->returnTimer_ = 0;
                self->returnHome();
            }
        },
        RETURN_DELAY_MS);
}

// On a leave site the surrounding page is told the user and site and decides what follows, so no
// address is opened from here. On other sites the interface manager is called first, and then the
// site's return page opens in the window the edition names.
void Loading::returnHome() {
    if (road_ == Road::Stopped) return;
    if (ExternalInterfaceManager::isLeaveSite(_site)) {
        const Value args[] = {Value(_user), Value(_site)};
        ExternalInterfaceManager::pageCall(u"callInterruption", args);
        return;
    }
    ExternalInterfaceManager::instance()->returnHome();
    // An empty return page (a site the config lacks) is not opened.
    if (_flashSite.empty()) return;
    flash::net::navigateToURL(flash::create<flash::net::URLRequest>(_flashSite), Value(edition::launcher().returnWindow));
}

// ---- account check

void Loading::loadSelectList() {
    // Asks the service about the account before the login, sending just the user name, site and a
    // random number. An I/O error and a security error share one handler, because both end the
    // road in the same way.
    road_ = Road::AccountCheck;
    auto fields = flash::create<flash::net::URLVariables>();
    fields->set(u"username", Value(_user));
    fields->set(u"site", Value(_site));
    fields->set(u"rnd", Value(flash::numberToString(flash::Math::random())));
    auto request = flash::create<flash::net::URLRequest>(_requestPath + u"loginselectlist");
    request->setData(Value(fields));
    selectListLoader_ = flash::create<flash::net::URLLoader>();
    selectListLoader_->addEventListener(Event::COMPLETE, this, &Loading::__loadSelectListComplete);
    selectListLoader_->addEventListener(flash::events::IOErrorEvent::IO_ERROR, this, &Loading::__loadSelectListError);
    selectListLoader_->addEventListener(flash::events::SecurityErrorEvent::SECURITY_ERROR, this,
                                        &Loading::__loadSelectListError);
    selectListLoader_->load(request);
}

// Shared by success, failure and halt(). Moving the loader out empties the member first, so a
// repeated call does nothing, and the listeners go before close() so that nothing arising from the
// close comes back here.
void Loading::dropSelectList() {
    if (auto loader = std::move(selectListLoader_)) {
        loader->removeEventListener(Event::COMPLETE, this, &Loading::__loadSelectListComplete);
        loader->removeEventListener(flash::events::IOErrorEvent::IO_ERROR, this, &Loading::__loadSelectListError);
        loader->removeEventListener(flash::events::SecurityErrorEvent::SECURITY_ERROR, this,
                                    &Loading::__loadSelectListError);
        loader->close();
    }
}

void Loading::__loadSelectListComplete(Event&) {
    if (road_ == Road::Stopped) return;
    // Must be read before dropSelectList(), which empties the member used here.
    const std::u16string text = selectListLoader_->data().toString();
    dropSelectList();
    const auto document = XML::parse(text);  // not well-formed: the host logs the error
    // Only the first Item counts, and only the exact text "true" marks the account active. With no
    // Item the record stays as it was, the login still goes ahead, and checkLunch() later takes
    // the new-player road because isActive is not set.
    if (const auto item = document->descendants(u"Item")->at(0)) {
        if (item->attribute(u"Active") == u"true") _userInfo->setDynamic(u"isActive", Value(true));
        _userInfo->setDynamic(u"userId", Value(Value(item->attribute(u"ID")).toInt32()));
    }
    if (edition::launcher().setsCanJumpNovie) _userInfo->setDynamic(u"canJumpNovie", Value(true));
    loadLogin();
}

// No login follows, because loadLogin() is started only from the completion handler.
void Loading::__loadSelectListError(Event&) {
    dropSelectList();
    flash::events::ErrorEvent failed(SELECTLIST_LOAD_ERROR, false, false, SELECTLIST_FAIL_TEXT, 0);
    dispatchEvent(failed);  // nobody listens: it reaches the host as an uncaught error
}

// ---- login

std::u16string Loading::myUrlEncode(std::u16string_view text, std::u16string_view charSet) {
    // The text is turned into bytes of the given character set first, and each byte is then
    // escaped by itself. In UTF-8 "é" is the two bytes C3 and A9 and gives "%C3%A9"; escaping the
    // character directly would give "%E9". As usual with escape, letters, digits and the signs @ *
    // _ + - . / pass unchanged.
    auto bytes = flash::create<flash::utils::ByteArray>();
    bytes->writeMultiByte(text, charSet);
    std::u16string out;
    for (const uint8_t byte : bytes->view()) out += flash::escape(std::u16string(1, static_cast<char16_t>(byte)));
    return out;
}

// Wraps a step for objects that may outlive this launcher. The function holds it weakly and does
// nothing once it is gone or stopped, so the steps passed in can use their Loading reference
// without checking that themselves. While a step runs, the locked pointer keeps the launcher
// alive.
std::shared_ptr<flash::Function> Loading::callback(std::function<void(Loading&, std::span<const Value>)> step,
                                                   int length) {
    std::weak_ptr<Loading> weak = sharedAs<Loading>();
    return flash::makeFunction(
        [weak, step = std::move(step)](std::span<const Value> args) -> Value {
            if (auto self = weak.lock(); self && self->road_ != Road::Stopped) step(*self, args);
            return {};
        },
        length);
}

void Loading::loadLogin() {
    const auto& profile = edition::launcher();
    // A field that the edition did not put into the record comes back as undefined instead of
    // failing.
    const auto record = [this](std::u16string_view field) {
        const Value* value = _userInfo->findDynamic(field);
        return value ? *value : Value();
    };
    // Four parts in a fixed order, joined by bars: user "ana b", password "k", tempPassword "42"
    // and userId 7 give "ana%20b|k|42|7". A bar in the user name is escaped to "%7C", so it cannot
    // be taken for a separator.
    const std::u16string block = myUrlEncode(_user, u"UTF-8") + u"|" + _pass + u"|" + record(u"tempPassword").toString() +
                                 u"|" + flash::numberToString(record(u"userId").toInt32());
    auto bytes = flash::create<flash::utils::ByteArray>();
    bytes->writeUTFBytes(block);
    const std::u16string p = utils::CrytoUtils::rsaEncry4(record(u"RSAkey").as<flash::crypto::RsaPublicKey>(), bytes);
    // Has to come before loginFields() is called below, which copies _loginType into the request.
    if (profile.desktopLoginType && DesktopManager::Instance()->isDesktop()) _loginType = u"2";

    // A p2 value selects the second login address. The text "undefined" counts as no value, since
    // a page can pass an unset variable on as that word.
    const std::u16string address = _requestPath + (_p2.empty() || _p2 == u"undefined" ? u"login" : u"login2");
    // The test for an empty prefix is needed: every text starts with the empty one, so without it
    // an edition with no prefix would have page checks on all sites. Without page checks the queue
    // is given two empty texts.
    const bool pageChecks = !profile.checkLoginSitePrefix.empty() && _site.starts_with(profile.checkLoginSitePrefix);
    auto queue = flash::create<queue::LoginQueue>(address, loginFields(p), pageChecks ? _site : u"",
                                                  pageChecks ? p : u"");
    queue->backCall = callback(
        [](Loading& self, std::span<const Value> a) { self.__onLoginComplete(a.empty() ? nullptr : a[0].as<XML>()); }, 1);
    // Arguments left out count as 0, so a call with a message alone arrives in showError() as kind
    // 0, a refusal. A call with no arguments is a refusal with an empty message.
    queue->errorCall = callback(
        [](Loading& self, std::span<const Value> a) {
            const auto arg = [&](size_t i) { return i < a.size() ? a[i] : Value(0); };
            self.showError(a.empty() ? u"" : a[0].toString(), arg(1).toInt32(), arg(2).toNumber(), arg(3).toInt32(),
                           arg(4).toInt32());
        },
        5);
    // The member does not own the queue; halt() locks it to close a login still under way.
    loginQueue_ = queue;
    // Set before load(), so that a callback arriving during the call is not overwritten:
    // showError() may move the road to Queued or Refused.
    road_ = Road::Login;
    queue->load();
}

// Builds the request from the edition's list, so different editions send different fields, and a
// name not known here is left out. client is sent as the text "true" or "false".
std::shared_ptr<flash::net::URLVariables> Loading::loginFields(const std::u16string& p) const {
    auto fields = flash::create<flash::net::URLVariables>();
    const bool desktop = DesktopManager::Instance()->isDesktop();
    for (const auto& name : edition::launcher().loginFields) {
        if (name == u"p") fields->set(name, Value(p));
        else if (name == u"site") fields->set(name, Value(_site));
        else if (name == u"p2") fields->set(name, Value(_p2));
        else if (name == u"loginType") fields->set(name, Value(_loginType));
        else if (name == u"client") fields->set(name, Value(desktop ? u"true" : u"false"));
        else if (name == u"custom") fields->set(name, Value(_custom));
        else if (name == u"playfb") fields->set(name, Value(_playfb));
    }
    return fields;
}

// Serves both waiting and refusal. Kind 1 reports a place in the queue and may come many times;
// kind 0 ends the login with a message and the timed return home; other kinds change nothing.
void Loading::showError(const std::u16string& message, int32_t kind, double time, int32_t count, int32_t total) {
    if (kind == 1) {
        // Made at the first report and reused for later ones, so repeated reports only update the
        // view on the stage.
        if (!_queueView) _queueView = flash::create<queue::LoginQueueView>(stage_.lock());
        _queueView->update(time, count, total);
        road_ = Road::Queued;
        return;
    }
    if (kind != 0) return;
    // A refusal that names success or nothing is still a failed login; the view goes, so that the
    // text under it can be read.
    const bool noCode = message.empty() || message == LoginResultValue::LOGIN_SUCCEED;
    // The message is a result code that is looked up for its text. An empty code, or the one for
    // success, is replaced by the code for an invalid login, so the player is not shown a success
    // text for a refusal.
    const std::u16string text = LoginResultValue::getTipMessageByType(noCode ? LoginResultValue::LOGIN_INVALIDATION : message);
    disposeQueueView();
    _tip->setText(text + edition::launcher().refusalSuffix);
    centreTip();
    road_ = Road::Refused;
    scheduleReturn();
}

std::shared_ptr<flash::display::Sprite> Loading::queueView() const {
    return _queueView;
}

// The member is emptied before dispose() runs, so repeated calls do nothing and a later queue
// report makes a fresh view.
void Loading::disposeQueueView() {
    if (auto view = std::move(_queueView)) view->dispose();
}

void Loading::__onLoginComplete(const std::shared_ptr<XML>& reply) {
    disposeQueueView();
    // A reply that is absent ends the road here: the queue view is gone, and no version tables are
    // requested.
    if (!reply) return;
    // Overwrites the id from the account check, so from here on the record carries the one the
    // login service answered with.
    _userInfo->setDynamic(u"userId", Value(Value(reply->attribute(u"userId")).toInt32()));
    if (edition::launcher().setsServerName) _userInfo->setDynamic(u"serverName", Value(reply->attribute(u"CurrentServerName")));
    writeSocktPath(*reply);
    // Both calls stand in one block, so when granting the hosts fails, the policy file is not
    // requested either. Neither failure holds up the version tables.
    try {
        grantConfigHosts();
        // Only a host name goes into the policy address: the reply is the service's, not ours.
        if (const std::u16string address = reply->attribute(u"Address"); isHostName(address))
            flash::system::Security::loadPolicyFile(u"xmlsocket://" + address + POLICY_PORT);
    } catch (const flash::Error&) {
        // The game client asks again when it connects; the road goes on.
    }
    auto view = loading::SmallLoading::Instance();
    // Remembered so that halt() can take the view off the stage if the run ends while it is still
    // there.
    smallLoading_ = view;
    view->show(true);
    road_ = Road::VersionTables;
    loadVersionTables();
}

// The game client reads the first SocktPath of the config; the values go in through the XML API.
void Loading::writeSocktPath(const XML& reply) {
    const auto path = _config->descendants(u"SocktPath")->at(0);
    // A config without such an element is left as it is; none is added, and the reply's address
    // and port are not stored anywhere else.
    if (!path) return;
    path->setAttribute(u"value", reply.attribute(u"Address"));
    path->setAttribute(u"SocketPort", reply.attribute(u"Port"));
}

// Climbs from the config to the root of the document, collects the host of each http or https
// address found in the value, root and source attributes, and allows them in one call. Hosts are
// listed once, in the order first met.
void Loading::grantConfigHosts() {
    std::shared_ptr<XML> top = _config;
    while (auto up = top->parent()) top = up;
    std::vector<std::u16string> hosts;
    std::unordered_set<std::u16string> seen;
    const auto note = [&](const XML& element) {
        for (const char16_t* name : {u"value", u"root", u"source"}) {
            const std::u16string address = element.attribute(name);
            size_t start = 0;
            // The starts are the lengths of the two schemes, 7 and 8. Relative paths and other
            // schemes are skipped. What follows is cut at the first port, path, query or fragment
            // sign, so "cdn.example:8080/a" after the scheme yields "cdn.example".
            if (address.starts_with(u"http://")) start = 7;
            else if (address.starts_with(u"https://")) start = 8;
            else continue;
            const size_t end = address.find_first_of(u":/?#", start);
            std::u16string host = address.substr(start, end == std::u16string::npos ? std::u16string::npos : end - start);
            if (!host.empty() && seen.insert(host).second) hosts.push_back(std::move(host));
        }
    };
    // The descendants do not include the element they are asked of, so the root is examined
    // separately.
    note(*top);
    const auto elements = top->descendants();
    for (const auto& element : *elements) note(*element);
    if (!hosts.empty()) flash::system::Security::allowDomain(hosts);
}

// Accepts up to 253 characters in dot-separated labels of 1 to 63 letters, digits or hyphens, with
// no hyphen at either end of a label. A colon or slash fails, so the reply cannot bring its own
// port or path into the policy address. Dotted numbers pass as well.
bool Loading::isHostName(std::u16string_view address) {
    if (address.empty() || address.size() > 253) return false;
    size_t label = 0;
    // Runs one step past the end, where a dot is assumed, so that the last label is closed by the
    // same test as the others. For "a-b.c" the labels end at 3 and at 5; "a." fails, because the
    // assumed dot finds an empty label.
    for (size_t i = 0; i <= address.size(); ++i) {
        const char16_t c = i < address.size() ? address[i] : u'.';
        if (c == u'.') {
            // The empty-label test must stay first: at position 0 it stops the evaluation before
            // address[i - 1] would reach in front of the text.
            if (label == 0 || label > 63 || address[i - 1] == u'-' || address[i - label] == u'-') return false;
            label = 0;
            continue;
        }
        const bool ok = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'-';
        if (!ok) return false;
        ++label;
    }
    return true;
}

// ---- version tables

void Loading::loadVersionTables() {
    // The edition picks one of two ways to fetch the tables, and both report progress to
    // onMD5LoadProgress() and finish in checkLunch().
    auto complete = callback([](Loading& self, std::span<const Value>) { self.checkLunch(); }, 0);
    auto progress = callback(
        [](Loading& self, std::span<const Value> a) { self.onMD5LoadProgress(a.empty() ? nullptr : a[0].toObject()); }, 1);
    if (edition::launcher().versionTables == edition::VersionTables::CodeAndResource) {
        // No reference is kept here; the launcher hears of the result only through the two
        // callbacks.
        flash::create<Md5Versions>(complete, progress);
        return;
    }
    const auto info = std::dynamic_pointer_cast<flash::display::LoaderInfo>(ownInfo_);
    // The setup is skipped when the class is not in the domain, and the tables are loaded all the
    // same.
    if (auto preload = preloaderClass(info, LOGIN_PRELOAD_CLASS))
        preload->callProperty(u"setup", std::array{Value(_config), Value(_userInfo)});
    setupMD5();
}

void Loading::setupMD5() {
    MD5Installer::setup(_config, callback([](Loading& self, std::span<const Value>) { self.checkLunch(); }, 0),
                        callback(
                            [](Loading& self, std::span<const Value> a) {
                                self.onMD5LoadProgress(a.empty() ? nullptr : a[0].toObject());
                            },
                            1));
}

void Loading::onMD5LoadProgress(const std::shared_ptr<flash::Object>& info) {
    // The one small bar is shared by three downloads: the tables fill 0 to 50, the UI module 50 to
    // 80 and the background 80 to 100. The ranges have to meet, or the bar would jump.
    showSmallProgress(info, 0, 50);
}

// Maps a share of one download to its stretch of the bar: half of the UI module, with base 50 and
// span 30, gives 50 + 0.5 * 30 = 65.
int32_t Loading::smallProgress(double fraction, double base, double span) {
    return preloader::wholePart(base + fraction * span);
}

void Loading::showSmallProgress(const std::shared_ptr<flash::Object>& info, double base, double span) {
    const auto record = std::dynamic_pointer_cast<com::jostrel::loader::data::LoaderInfo>(info);
    // A report that is not a loader record counts as share 0 and puts the bar at the start of the
    // current stretch.
    const double share = record ? record->bytesLoaded / record->bytesTotal : 0;
    loading::SmallLoading::Instance()->setProgress(smallProgress(share, base, span));
}

// ---- the launch choice

void Loading::checkLunch() {
    if (road_ == Road::Stopped) return;
    road_ = Road::LaunchChoice;
    // isActive is set only by a positive account check, so an account without the field is treated
    // as a new player. For an active one the edition decides whether the novice progress is asked
    // for before the UI loads.
    const Value* active = _userInfo->findDynamic(u"isActive");
    if (!active || !active->toBoolean()) return lunchRegister();
    if (edition::launcher().queriesNovice) return reqNoviceProcess();
    loadNormalUI();
}

void Loading::lunchRegister() {
    road_ = Road::NewPlayer;
    // The progress is written first, so that the record handed to LoginPreload already holds it; a
    // new player starts at 0.
    if (edition::launcher().preloadSetUpAtLaunchChoice) {
        _userInfo->setDynamic(u"noviceProcess", Value(0));
        preloader::LoginPreload::setup(_config, _userInfo);
    }
    const auto info = std::dynamic_pointer_cast<flash::display::LoaderInfo>(ownInfo_);
    const auto road = preloaderClass(info, REGISTER_LUNCHER_CLASS);
    // The class is looked up by name at run time. Without it road_ stays at NewPlayer, and the
    // trace line is the only sign.
    if (!road) {
        flash::trace(u"Loading: no new-player road (" + REGISTER_LUNCHER_CLASS + u") in this preloader; the road stops here.");
        return;
    }
    const Value args[] = {Value(_config), Value(_userInfo), Value(stage_.lock())};
    // The road keeps itself alive; this launcher only looks at it.
    const auto newPlayer = road->construct();
    newPlayerRoad_ = newPlayer;
    // Called by name, since the object is known here only through its runtime class; the arguments
    // are the config, the user record and the stage, in that order.
    newPlayer->callProperty(u"lunch", args);
}

void Loading::loadNormalUI() {
    // Set before the load starts, because onNormalUILoadComplete() ignores a completion that finds
    // the road at another step, including one that comes at once.
    road_ = Road::NormalUI;
    using com::jostrel::loader::data::LoaderInfo;
    com::jostrel::loader::LoaderManagerII::instance()->load(
        Value(ComponentSetting::getUISourcePath(preloader::NormalLuncher::UIMODULE_NAME)), LoaderInfo::MODULE_LOADER,
        com::jostrel::loader::data::LoaderPriority::Priority_8,
        callback([](Loading& self, std::span<const Value>) { self.onNormalUILoadComplete(); }, 2),
        callback([](Loading& self, std::span<const Value> a) { self.onNormalUILoadProgress(a.empty() ? nullptr : a[0].toObject()); }, 1));
}

void Loading::onNormalUILoadProgress(const std::shared_ptr<flash::Object>& info) {
    showSmallProgress(info, 50, 30);
}

void Loading::onNormalUILoadComplete() {
    // With the module or without: the big loading screen asks for it again itself.
    if (road_ != Road::NormalUI) return;
    road_ = Road::LoadingBg;
    using com::jostrel::loader::data::LoaderInfo;
    // LOGIN_RND is drawn once in takeSettings(), so another request for the picture in the same
    // run uses the same query, while a new run draws afresh.
    const Value query(flash::newObject({{u"rnd", Value(*ComponentSetting::LOGIN_RND)}}));
    com::jostrel::loader::LoaderManagerII::instance()->load(
        Value(ComponentSetting::getProjectSourcePath(LOADING_BG_FILE)), LoaderInfo::DISPLAY_LOADER,
        com::jostrel::loader::data::LoaderPriority::Priority_8,
        callback([](Loading& self, std::span<const Value> a) { self.onloadingBgCompleteHandler(a.size() > 1 ? a[1] : Value()); }, 2),
        callback([](Loading& self, std::span<const Value> a) { self.onloadingBgProgress(a.empty() ? nullptr : a[0].toObject()); }, 1),
        nullptr, flash::null, query);
}

void Loading::onloadingBgProgress(const std::shared_ptr<flash::Object>& info) {
    showSmallProgress(info, 80, 20);
}

void Loading::onloadingBgCompleteHandler(const Value& content) {
    // Drops a repeated completion, which would otherwise send the small loading view away twice.
    if (road_ != Road::LoadingBg) return;
    road_ = Road::SmallExit;
    const auto picture = content.as<flash::display::DisplayObject>();
    // Content that is no display object gives a null bg, and the launch goes on without a picture.
    const Value record(flash::newObject({{u"url", Value(LOADING_BG_CLASS)}, {u"bg", picture ? Value(picture) : Value(flash::null)}}));
    const auto next = callback([](Loading& self, std::span<const Value> a) { self.lunchNormal(a.empty() ? Value() : a[0]); }, 1);
    // The client starts only when the small view has finished leaving: exit() gets the callback
    // and the record, and lunchNormal() takes the record from the callback's first argument.
    loading::SmallLoading::Instance()->exit(next, record);
}

void Loading::lunchNormal(const Value& record) {
    // Lets only the first call after the exit through, so the client is not booted twice.
    if (road_ != Road::SmallExit) return;
    road_ = Road::ClientBoot;
    const auto stage = stage_.lock();
    auto screen = loading::MaxLoading::Instance();
    // The background is added before the screen is shown, so the screen does not first appear
    // without it.
    screen->addBgToMc(record);
    screen->show(stage);
    auto boot = flash::create<preloader::NormalLuncher>();
    boot_ = boot;
    boot->lunch(_config, _userInfo, stage, screen);
}

// ---- novice progress

void Loading::reqNoviceProcess() {
    // road_ stays at LaunchChoice while the query runs; the completion handler moves it on.
    if (road_ == Road::Stopped) return;
    noviceRequest_ = newbie::NoviceRequest::send(newbie::NoviceRequest::QUERY, *_userInfo, 0);
    noviceRequest_->addEventListener(Event::COMPLETE, this, &Loading::__noviceReqCompleteHandler);
}

void Loading::__noviceReqCompleteHandler(Event&) {
    // Moving the request out leaves the member empty, so halt() has nothing left to close, and an
    // event that comes after halt() has taken the request finds null and is dropped.
    auto request = std::move(noviceRequest_);
    if (!request) return;
    request->removeEventListener(Event::COMPLETE, this, &Loading::__noviceReqCompleteHandler);
    // The body as it came, not a number; a failed query counts as an empty one.
    _userInfo->setDynamic(u"noviceProcess", Value(request->data()));
    road_ = Road::NoviceReady;
    loadNormalUI();
}

// ---- the https rewrite

std::u16string Loading::toHttps(const std::u16string& address) {
    std::u16string out = address;
    if (const size_t at = out.find(u"http://"); at != std::u16string::npos) out.replace(at, 7, u"https://");
    return withoutPort8080(std::move(out));
}

// Works down the tree in place, one level for each call. The attributes of the element passed in
// are not changed, only those of the elements beneath it.
void Loading::configConvertToHTTPS(const XML& element) {
    const bool keepUploadPath = edition::launcher().uploadPathKept;
    const auto children = element.elements();
    for (const auto& child : *children) {
        for (const char16_t* name : {u"root", u"source"}) {
            const std::u16string value = child->attribute(name);
            // An absent attribute reads as empty; the test keeps it from being added to the
            // element.
            if (!value.empty()) child->setAttribute(name, toHttps(value));
        }
        const std::u16string value = child->attribute(u"value");
        if (!value.empty()) {
            // When the edition keeps the upload path, its value stays as configured. The jump also
            // skips any elements inside it, while its root and source have already been rewritten
            // above.
            if (keepUploadPath && child->name() == u"UPLOAD_PATH") continue;
            child->setAttribute(u"value", toHttps(value));
        }
        if (!child->elements()->empty()) configConvertToHTTPS(*child);
    }
}

// ---- stage and lifetime

// The framework's layers stand on the stage itself: they leave it with the run.
void Loading::setUpLayers(const std::shared_ptr<flash::display::Stage>& stage) {
    com::jostrel::ui::LayerManager::Instance()->setup(stage);
}

void Loading::__stageResizeHandler(Event&) {
    centreTip();
}

// Needed after each change of the tip's text or of the stage size. A resize can arrive before the
// tip exists, because init() attaches that listener first, so both pointers are tested.
void Loading::centreTip() {
    const auto stage = stage_.lock();
    if (_tip && stage) preloader::TipText::centre(*_tip, *stage);
}

void Loading::onUnload(Event&) {
    // The preloader ends with its movie, unless a newer one has started meanwhile.
    if (*runningLauncher == this) edition::RunningPreloader::stop();
    // Runs also when a newer launcher has taken over, since this one still has its own loaders and
    // listeners to release; a launcher already halted returns at once.
    halt();
}

// Reached from the reset hook and from the unload event, and acts only the first time. Stopped is
// set before anything is closed, so a callback set off by the closing finds the road ended and
// does not start a new step.
void Loading::halt() {
    if (road_ == Road::Stopped) return;
    road_ = Road::Stopped;
    // Cancels a pending return home, so that a stopped preloader does not navigate away later; the
    // id is zeroed in the same step.
    edition::PreloaderRun::clearTimeout(std::exchange(returnTimer_, 0));
    if (_configLoader) {
        _configLoader->removeEventListener(Event::COMPLETE, this, &Loading::__configLoadComplete);
        _configLoader->close();
        _configLoader.reset();
    }
    dropSelectList();
    if (auto queue = loginQueue_.lock()) queue->close();
    disposeQueueView();
    // The small loading view stands on the stage itself: it goes with the launcher that showed it.
    if (auto view = smallLoading_.lock()) view->dispose();
    if (auto request = std::move(noviceRequest_)) {
        request->removeEventListener(Event::COMPLETE, this, &Loading::__noviceReqCompleteHandler);
        request->close();
    }
    // The stage can outlive this movie, so the resize listener is taken off it, unless the stage
    // itself has already gone.
    if (auto stage = stage_.lock()) stage->removeEventListener(Event::RESIZE, this, &Loading::__stageResizeHandler);
    removeEventListener(Event::ADDED_TO_STAGE, this, &Loading::onAddedToStage);
}

namespace {
// A static object, so the class is registered under its name while the program's statics are
// built, before a movie can ask for it.
const auto registration = flash::Registration<Loading>(u"Loading", u"flash.display.Sprite", "preloader");
}  // namespace
