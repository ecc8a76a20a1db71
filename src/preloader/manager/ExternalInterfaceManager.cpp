/*
 * Carries the game's requests out to the page script and the page's sound and settings requests
 * back in. Outgoing calls go through pageCall, which drops them without a page and swallows
 * failures, so callers need no error handling; the methods that open an address through the
 * runtime decide about the page themselves. Incoming calls arrive once setup has registered them
 * and end as events or as a settings panel. The leaving methods combine page presence, the desktop
 * flag of DesktopManager and the running edition's rules.
 */
#include "manager/ExternalInterfaceManager.h"

#include "com/jostrel/ui/ComponentSetting.h"
#include "com/jostrel/utils/StringUtils.h"
#include "edition/AbsentMember.h"
#include "edition/ResetRegistry.h"
#include "edition/RunningPreloader.h"
#include "flash/core/Error.h"
#include "flash/core/Function.h"
#include "flash/core/NumberText.h"
#include "flash/core/Registration.h"
#include "flash/events/Event.h"
#include "flash/external/ExternalInterface.h"
#include "flash/net/URLRequest.h"
#include "flash/net/navigateToURL.h"
#include "flash/system/Capabilities.h"
#include "flash/system/Security.h"
#include "flash/system/fscommand.h"
#include "manager/DesktopManager.h"
#include "manager/LanguageMgr.h"

namespace manager {

using flash::Value;
using flash::external::ExternalInterface;

namespace {

const char16_t* const kClassName = u"manager.ExternalInterfaceManager";
const char16_t* const kNewsTitleKey = u"manager.ExternalInterfaceManager.newsTitle";
const char16_t* const kNewsContentKey = u"manager.ExternalInterfaceManager.newsContent";

edition::PreloaderStatic<std::shared_ptr<ExternalInterfaceManager>> single;

// Goes to the runtime and not through pageCall, so nothing here checks for a page; callers that
// need one test hasPage first.
void openInRuntime(const std::u16string& address, const char16_t* window) {
    flash::net::navigateToURL(flash::create<flash::net::URLRequest>(address), Value(window));
}

bool contains(std::u16string_view text, std::u16string_view word) {
    return text.find(word) != std::u16string_view::npos;
}

}  // namespace

ExternalInterfaceManager::ExternalInterfaceManager(Token) {}

std::shared_ptr<ExternalInterfaceManager> ExternalInterfaceManager::instance() {
    if (!*single) single = flash::create<ExternalInterfaceManager>(Token{});
    return *single;
}

bool ExternalInterfaceManager::hasPage() {
    return ExternalInterface::available();
}

Value ExternalInterfaceManager::pageCall(std::u16string_view function, std::span<const Value> args) {
    if (!hasPage()) return {};
    // A page error must not stop the game's flow: some callers, such as setExternalInfo, make a
    // second call after this one, and it still has to run.
    try {
        return ExternalInterface::call(function, args);
    } catch (const std::exception&) {
        return {};  // a function the page lacks, or one that failed, answers nothing
    }
}

bool ExternalInterfaceManager::isLeaveSite(std::u16string_view site) {
    // One match is enough. With the words "ab" and "cd", the site "xcd1" passes on the second; in
    // an edition without words no site passes.
    for (const auto& word : edition::launcher().leaveSites)
        if (contains(site, word)) return true;
    return false;
}

void ExternalInterfaceManager::addCallback(const std::u16string& name, void (ExternalInterfaceManager::*handler)()) {
    // The registered function holds the manager weakly and does nothing once it is gone. sharedAs
    // needs an object already owned by a shared pointer, which instance() provides; calling this
    // from the constructor would be too early.
    std::weak_ptr<ExternalInterfaceManager> weak = sharedAs<ExternalInterfaceManager>();
    ExternalInterface::addCallback(name, flash::makeFunction([weak, handler](std::span<const Value>) -> Value {
        if (auto self = weak.lock()) ((*self).*handler)();
        return {};
    }));
}

// Until this has run the page cannot reach the three handlers. Listeners for SOUND_ON and
// SOUND_OFF belong on this object, as the handlers dispatch here.
void ExternalInterfaceManager::setup() {
    if (!hasPage()) return;
    addCallback(u"SetSoundOff", &ExternalInterfaceManager::soundOff);
    addCallback(u"SetSoundOn", &ExternalInterfaceManager::soundOn);
    addCallback(u"PopSetPanel", &ExternalInterfaceManager::popSetPanel);
}

void ExternalInterfaceManager::soundOff() {
    flash::events::Event e(SOUND_OFF);
    dispatchEvent(e);
}

void ExternalInterfaceManager::soundOn() {
    flash::events::Event e(SOUND_ON);
    dispatchEvent(e);
}

void ExternalInterfaceManager::popSetPanel() {
    flash::system::Security::showSettings(u"default");
}

void ExternalInterfaceManager::isSafeFlash() {
    const std::u16string& version = flash::system::Capabilities::version();
    const size_t blank = version.find(u' ');
    Value numbers;  // none for a version text without a blank
    // For "WIN 11,2,202,235" blank is 3 and the search from 4 finds nothing; npos - 3 - 1 is still
    // far beyond the text, so substr takes everything to the end, "11,2,202,235". For "A 1,2 B"
    // the second blank is at 5, and 5 - 1 - 1 = 3 units give "1,2".
    if (blank != std::u16string::npos) numbers = Value(version.substr(blank + 1, version.find(u' ', blank + 1) - blank - 1));
    pageCall(u"isSafeFlash", std::span(&numbers, 1));
}

void ExternalInterfaceManager::setSelfAdapting() {
    pageCall(u"setSelfAdapting");
}

void ExternalInterfaceManager::setExternalInfo(const std::u16string& title, const std::u16string& version) {
    const Value t(title), v(version);
    pageCall(u"SetTitleText", std::span(&t, 1));
    pageCall(u"SetVerText", std::span(&v, 1));
}

void ExternalInterfaceManager::returnHome() {
    pageCall(u"setAllowLeave");
}

void ExternalInterfaceManager::refreshWebSite() {
    pageCall(REFRESH_SCRIPT);
}

void ExternalInterfaceManager::setFirstLeave(const std::u16string& site, const std::u16string& account) {
    // The event is sent before setFirstLeave is called, and a failure of the first does not hold
    // back the second.
    const Value created[] = {Value(u"playercreated"), Value(site), Value(account)};
    pageCall(u"parlune.sendevent", created);
    pageCall(u"setFirstLeave");
}

void ExternalInterfaceManager::setParluneEvent(const std::u16string& site, const std::u16string& account) {
    const Value entered[] = {Value(u"entergame"), Value(site), Value(account)};
    pageCall(u"parlune.sendevent", entered);
}

void ExternalInterfaceManager::syncDesktopTime(double seconds) {
    const Value text(flash::numberToString(seconds));
    pageCall(u"SyncDesktopTimer", std::span(&text, 1));
}

Value ExternalInterfaceManager::getBrowerType() {
    return pageCall(USER_AGENT_SCRIPT);
}

void ExternalInterfaceManager::AASRegisterPath(const std::u16string& address) {
    // The page test is needed because openInRuntime has none; without a page the address is
    // dropped, otherwise it opens in a new window.
    if (hasPage()) openInRuntime(address, u"_blank");
}

void ExternalInterfaceManager::navigateToStore(const std::u16string& title, const std::u16string& address) {
    // The page function is given the address first, the reverse of this method's own parameters.
    // Only the address is trimmed.
    const Value favorite[] = {Value(com::jostrel::utils::StringUtils::trim(address)), Value(title)};
    pageCall(u"addfavorite", favorite);
    const Value empty(u"");
    pageCall(u"addToFavorite", std::span(&empty, 1));
}

void ExternalInterfaceManager::setFavorite(const std::u16string& address, const std::u16string& title) {
    // In the desktop client the page is not asked for a favorite; navigateToStore has no such
    // test.
    if (DesktopManager::Instance()->isDesktop()) return;
    const Value favorite[] = {Value(address), Value(title)};
    pageCall(u"addfavorite", favorite);
}

void ExternalInterfaceManager::printLogToJs(const std::u16string& text) {
    const Value t(text);
    pageCall(u"traceLog", std::span(&t, 1));
}

// For index "2" the content key ends in "newsContent2", and the command carries title, "|" and
// content. A key without a text comes back empty, yet the bar is still sent.
void ExternalInterfaceManager::initNews(const std::u16string& index) {
    // The index picks the content's key; the command goes to the host container with or without a page.
    flash::system::fscommand(u"initNews", LanguageMgr::GetTranslation(kNewsTitleKey) + u"|" +
                                              LanguageMgr::GetTranslation(kNewsContentKey + index));
}

// Moves the top window, not just the frame that holds the movie, so the whole page is left.
void ExternalInterfaceManager::redirectTop(const std::u16string& address) {
    const Value target(address);
    pageCall(TOP_REDIRECT_SCRIPT, std::span(&target, 1));
}

void ExternalInterfaceManager::existGame(const std::u16string& address, const std::u16string& account,
                                         const std::u16string& site) {
    if (!hasPage()) return;
    // No return follows: in the desktop client the page is told first, and the leave-site test or
    // the redirect still runs after it.
    if (DesktopManager::Instance()->isDesktop()) pageCall(u"ExitGameToLogin");
    if (isLeaveSite(site)) {
        const Value args[] = {Value(account), Value(site)};
        pageCall(u"callInterruption", args);
        return;
    }
    redirectTop(address);
}

void ExternalInterfaceManager::existGame(const std::u16string& address) {
    if (!hasPage()) return;
    if (DesktopManager::Instance()->isDesktop()) pageCall(u"ExitGameToLogin");
    redirectTop(address);
}

void ExternalInterfaceManager::existGame(const std::u16string& address, bool newWay) {
    // The old way is the one-argument form, whose own page and desktop tests then apply.
    if (!newWay) return existGame(address);
    if (!hasPage()) return;
    // Either the page's navigateToURL or the runtime gets the address, never both; "_self"
    // replaces the window or frame that the movie is in.
    if (DesktopManager::Instance()->isDesktop()) {
        const Value target(address);
        pageCall(u"navigateToURL", std::span(&target, 1));
    } else {
        openInRuntime(address, u"_self");
    }
}

void ExternalInterfaceManager::leaveToLoginPath(const std::u16string& address) {
    const bool desktop = DesktopManager::Instance()->isDesktop();
    if (edition::launcher().leaveToLoginThroughPage) {
        if (!hasPage()) return;
        if (desktop) pageCall(u"ExitGameToLogin");
        // The search minds case: the site "bm1" leads to the call of Broken with no redirect,
        // while "BM1", or no site at all, is redirected.
        const Value site = *com::jostrel::ui::ComponentSetting::SITE;
        if (!site.isNullish() && contains(site.toString(), u"bm"))
            pageCall(u"Broken");
        else
            redirectTop(address);
        return;
    }
    // In these editions the desktop client comes first: the page is asked to return to the login
    // and the address goes unused. backToLogin is itself a page call, so without a page it does
    // nothing. Outside the desktop client the address goes to the top window or, without a page,
    // to the runtime.
    if (desktop) return DesktopManager::Instance()->backToLogin();
    if (hasPage()) return redirectTop(address);
    openInRuntime(address, u"_self");
}

std::shared_ptr<flash::Object> ExternalInterfaceManager::obj() const {
    edition::requireMember(edition::launcher().hasQzCallEvent, kClassName, u"obj");
    return obj_;
}

void ExternalInterfaceManager::setObj(std::shared_ptr<flash::Object> value) {
    edition::requireMember(edition::launcher().hasQzCallEvent, kClassName, u"obj");
    obj_ = std::move(value);
}

namespace {

using Manager = ExternalInterfaceManager;

std::u16string textAt(std::span<const Value> args, size_t i) {
    // A missing or nullish argument becomes an empty text, so the methods below need no null test.
    return i < args.size() && !args[i].isNullish() ? args[i].toString() : std::u16string();
}

Value existGameByName(Manager& self, std::span<const Value> args) {
    // Script has one name for the three C++ forms, so the edition picks the form and the argument
    // count must match it exactly: 3, 2 or 1. The check comes before the calls because args[1] is
    // read below without a range test.
    const auto form = edition::launcher().existGame;
    const size_t count = form == edition::ExistGameForm::AddressAccountSite ? 3
                         : form == edition::ExistGameForm::AddressNewWay    ? 2
                                                                            : 1;
    if (args.size() != count) throw flash::errors::argumentCount(u"existGame", count, args.size());
    if (form == edition::ExistGameForm::AddressAccountSite)
        self.existGame(textAt(args, 0), textAt(args, 1), textAt(args, 2));
    else if (form == edition::ExistGameForm::AddressNewWay)
        self.existGame(textAt(args, 0), args[1].toBoolean());
    else
        self.existGame(textAt(args, 0));
    return {};
}

const auto registration =
    flash::Registration<Manager>(kClassName, u"flash.events.EventDispatcher", "preloader")
        .noConstructor()
        .staticAccessor(u"instance", &Manager::instance)
        .staticField(u"SOUND_ON", &Manager::SOUND_ON)
        .staticField(u"SOUND_OFF", &Manager::SOUND_OFF)
        .staticAccessor(u"QZ_CALL_EVENT", +[] {
            edition::requireMember(edition::launcher().hasQzCallEvent, kClassName, u"QZ_CALL_EVENT");
            return Manager::QZ_CALL_EVENT;
        })
        .accessor(u"obj", &Manager::obj, &Manager::setObj)
        .method(u"setup", &Manager::setup)
        .method(u"isSafeFlash", &Manager::isSafeFlash)
        .method(u"setSelfAdapting", &Manager::setSelfAdapting)
        .method(u"setExternalInfo", &Manager::setExternalInfo)
        .method(u"returnHome", &Manager::returnHome)
        .method(u"refreshWebSite", &Manager::refreshWebSite)
        .method(u"setFirstLeave", &Manager::setFirstLeave)
        .method(u"setParluneEvent", &Manager::setParluneEvent)
        .method(u"syncDesktopTime", &Manager::syncDesktopTime)
        .method(u"getBrowerType", &Manager::getBrowerType)
        .method(u"AASRegisterPath", &Manager::AASRegisterPath)
        .method(u"navigateToStore", &Manager::navigateToStore)
        .method(u"setFavorite", &Manager::setFavorite)
        .rawMethod(u"printLogToJs",
                   [](Manager& self, std::span<const Value> args) -> Value {
                       // The edition is tested before the count, so an edition without the method
                       // is dealt with first, however many arguments came.
                       edition::requireMember(edition::launcher().hasPrintLogToJs, kClassName, u"printLogToJs");
                       if (args.size() != 1) throw flash::errors::argumentCount(u"printLogToJs", 1, args.size());
                       self.printLogToJs(textAt(args, 0));
                       return {};
                   })
        .method(u"initNews", &Manager::initNews)
        .rawMethod(u"existGame", &existGameByName)
        .method(u"leaveToLoginPath", &Manager::leaveToLoginPath);

}  // namespace

}  // namespace manager
