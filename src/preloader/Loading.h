// The preloader movie's document class: starts the edition its movie names, sets up the framework,
// reads the movie parameters into the user record, loads config.xml, finds the player's site with
// its RSA key, and goes on to the account check, or shows the missing-site text and sends the player
// back to the login page.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "edition/ResetRegistry.h"
#include "flash/display/Sprite.h"
#include "flash/net/URLLoader.h"
#include "flash/text/TextField.h"
#include "flash/text/TextFormat.h"
#include "flash/xml/XML.h"

namespace flash::events {
class Event;
}
namespace com::jostrel::ui {
class LayerManager;
}

class Loading : public flash::display::Sprite {
public:
    static constexpr double RETURN_DELAY_MS = 3000;
    inline static const std::u16string SELECTLIST_LOAD_ERROR = u"SELECTLIST_LOAD_ERROR";
    inline static const std::u16string CONFIG_FAIL_TEXT = u"Load config file fail! Please try again later!";
    inline static const std::u16string DEFAULT_CONFIG_URL = u"config.xml";
    // The client's background preload, a later part of the road, reached by name until it is there.
    inline static const std::u16string LOGIN_PRELOAD_CLASS = u"preloader.LoginPreload";

    // Where the road stands, for the host's tests and the parts that follow.
    enum class Road { Created, Started, ConfigRequested, AccountCheck, MissingSite, Stopped };

    Road road() const { return road_; }
    // The config element, once read; none before and when the document had none.
    std::shared_ptr<flash::xml::XML> config() const { return _config; }
    // The user record, shared with every part of the road.
    std::shared_ptr<flash::Object> userInfo() const { return _userInfo; }
    std::shared_ptr<flash::text::TextField> tip() const { return _tip; }
    const std::u16string& configURL() const { return _configURL; }
    const std::u16string& requestPath() const { return _requestPath; }
    const std::u16string& flashSite() const { return _flashSite; }
    const std::u16string& loginType() const { return _loginType; }

    // The https rewrite of the children of an element, and of theirs.
    static void configConvertToHTTPS(const flash::xml::XML& element);
    // One address as the rewrite changes it: the first "http://" becomes "https://", and a port
    // 8080 of the address's authority goes.
    static std::u16string toHttps(const std::u16string& address);

protected:
    void initialize() override;

private:
    void onAddedToStage(flash::events::Event& event);
    void init();
    void readMovieParameters();
    void readParameter(const std::u16string& name, const std::u16string& value);
    void readLoginType(const std::u16string& value);
    void fillUserRecord();
    void loadConfig();
    void __configLoadComplete(flash::events::Event& event);
    void takeSettings();
    bool setRSAKey();
    void showMissingSite();
    void returnHome();
    void __stageResizeHandler(flash::events::Event& event);
    void centreTip();
    // The account check; the login road of the later parts goes on from here.
    void loadSelectList();
    void setUpLayers(const std::shared_ptr<flash::display::Stage>& stage);
    void onUnload(flash::events::Event& event);
    // An old launcher stops: no reply, timer or resize of it acts any more.
    void halt();

    std::shared_ptr<flash::xml::XML> _config;
    std::u16string _configURL = DEFAULT_CONFIG_URL;
    std::shared_ptr<flash::net::URLLoader> _configLoader;
    std::u16string _flashSite;
    std::u16string _requestPath;
    std::u16string _user;
    std::u16string _pass;
    std::u16string _site;
    std::u16string _p2;
    std::u16string _rid;
    std::u16string _loginType = u"1";
    std::u16string _custom;
    std::u16string _playfb;
    std::u16string _steam;
    std::u16string _sid;
    std::shared_ptr<flash::Object> _userInfo;
    std::shared_ptr<flash::text::TextField> _tip;
    std::shared_ptr<flash::text::TextFormat> _textFormat;

    Road road_ = Road::Created;
    bool started_ = false;
    uint32_t returnTimer_ = 0;
    std::weak_ptr<flash::display::Stage> stage_;
    std::shared_ptr<flash::Object> ownInfo_;  // the movie's record, for its unload
    std::shared_ptr<com::jostrel::ui::LayerManager> layers_;  // whose layers leave the stage with this launcher
    edition::ResetRegistry::Entry reset_;
};
