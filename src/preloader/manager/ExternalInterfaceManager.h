// The preloader's side of the hosting page's script: the page functions it calls, the callbacks it
// offers, the host command "initNews", and the rules by which the game is left. Without a page (as
// in the app) every page call is skipped.
#pragma once
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "flash/core/Value.h"
#include "flash/events/EventDispatcher.h"

namespace manager {

class ExternalInterfaceManager : public flash::events::EventDispatcher {
    struct Token {};

public:
    inline static const std::u16string SOUND_ON = u"SOUND_ON";
    inline static const std::u16string SOUND_OFF = u"SOUND_OFF";
    inline static const std::u16string QZ_CALL_EVENT = u"QZ_FSCALL_EVENT";  // editions with hasQzCallEvent
    // The fixed page scripts; what they are given travels as data, never as script text.
    inline static const std::u16string TOP_REDIRECT_SCRIPT = u"function(address){window.top.location.href=address;}";
    inline static const std::u16string USER_AGENT_SCRIPT = u"function(){return navigator.userAgent;}";
    inline static const std::u16string REFRESH_SCRIPT = u"function(){window.top.location.reload();}";

    explicit ExternalInterfaceManager(Token);
    // Made on first use; lives for the run of the preloader.
    static std::shared_ptr<ExternalInterfaceManager> instance();

    // The page presence rule: a page with a script bridge hosts the movie.
    static bool hasPage();
    // A page function with text arguments; no value without a page, or when the page lacks the
    // function or it fails.
    static flash::Value pageCall(std::u16string_view function, std::span<const flash::Value> args = {});
    // The running edition's leave-site test: the code holds one of its words (case-sensitive).
    static bool isLeaveSite(std::u16string_view site);

    void setup();
    void isSafeFlash();
    void setSelfAdapting();
    void setExternalInfo(const std::u16string& title, const std::u16string& version);
    void returnHome();
    void refreshWebSite();
    void setFirstLeave(const std::u16string& site, const std::u16string& account);
    void setParluneEvent(const std::u16string& site, const std::u16string& account);
    void syncDesktopTime(double seconds);
    flash::Value getBrowerType();
    void AASRegisterPath(const std::u16string& address);
    void navigateToStore(const std::u16string& title, const std::u16string& address);
    void setFavorite(const std::u16string& address, const std::u16string& title);
    void printLogToJs(const std::u16string& text);
    void initNews(const std::u16string& index);
    // The three forms of the editions (ExistGameForm).
    void existGame(const std::u16string& address, const std::u16string& account, const std::u16string& site);
    void existGame(const std::u16string& address);
    void existGame(const std::u16string& address, bool newWay);
    void leaveToLoginPath(const std::u16string& address);

    // Editions with hasQzCallEvent: a record nothing in the system sets; other editions lack it.
    std::shared_ptr<flash::Object> obj() const;
    void setObj(std::shared_ptr<flash::Object> value);

private:
    void redirectTop(const std::u16string& address);
    void addCallback(const std::u16string& name, void (ExternalInterfaceManager::*handler)());
    void soundOff();
    void soundOn();
    void popSetPanel();

    std::shared_ptr<flash::Object> obj_;
};

}  // namespace manager
