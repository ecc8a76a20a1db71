// The preloader movie's document class: starts the edition its movie names, sets up the framework,
// reads the movie parameters into the user record, loads config.xml, finds the player's site with
// its RSA key (or shows the missing-site text and sends the player back to the login page), checks
// the account, logs in through the login queue (showing its view, or the refusal text and the return
// step), then shows the small loading view and loads the version tables up to the launch choice.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "edition/ResetRegistry.h"
#include "flash/core/Function.h"
#include "flash/display/Sprite.h"
#include "flash/net/URLLoader.h"
#include "flash/text/TextField.h"
#include "flash/xml/XML.h"
#include "preloader/TipText.h"

namespace flash::events {
class Event;
}
namespace flash::net {
class URLVariables;
}
namespace loading {
class SmallLoading;
}
namespace newbie {
class NoviceRequest;
}
namespace preloader {
class NormalLuncher;
}
namespace queue {
class LoginQueue;
class LoginQueueView;
}

class Loading : public flash::display::Sprite {
public:
    static constexpr double RETURN_DELAY_MS = 3000;
    // What the tip field keeps free at each side of the stage when its text has to wrap (the
    // app's own buttons stand there).
    static constexpr double TIP_MARGIN = preloader::TipText::MARGIN;
    inline static const std::u16string SELECTLIST_LOAD_ERROR = u"SELECTLIST_LOAD_ERROR";
    inline static const std::u16string CONFIG_FAIL_TEXT = u"Load config file fail! Please try again later!";
    inline static const std::u16string SELECTLIST_FAIL_TEXT = u"Load selectList fail! Please try again later!";
    inline static const std::u16string DEFAULT_CONFIG_URL = u"config.xml";
    // The client's background preload, a later part of the road, reached by name until it is there.
    inline static const std::u16string LOGIN_PRELOAD_CLASS = u"preloader.LoginPreload";
    // The new-player road, reached by name.
    inline static const std::u16string REGISTER_LUNCHER_CLASS = u"preloader.RegisterLuncher";
    // The big loading screen's built-in background, exported by "mainloading".
    inline static const std::u16string LOADING_BG_CLASS = u"asset.loading.MainLoadingBg";
    inline static const std::u16string LOADING_BG_FILE = u"background.jpg";
    // The game server's socket policy port.
    inline static const std::u16string POLICY_PORT = u":843";

    // Where the road stands, for the host's tests and the parts that follow.
    enum class Road {
        Created,
        Started,
        ConfigRequested,
        AccountCheck,   // the account check sent
        MissingSite,
        Login,          // the login queue sent the login
        Queued,         // the queue view shows the player's place
        Refused,        // the refusal text shows, the return step is pending
        VersionTables,  // logged in: the small loading view shows, the version tables load
        LaunchChoice,   // the version tables are entered
        NoviceReady,    // the novice progress of an existing player is in the record
        NormalUI,       // the big loading screen's UI module "mainloading" is requested
        LoadingBg,      // its background picture is requested
        SmallExit,      // the small loading view plays its logo to its end
        ClientBoot,     // the big loading screen shows and the client boot drives it
        NewPlayer,      // handed to the new-player road (or stopped where it is absent)
        Stopped
    };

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
    // The client boot of the existing-player road, while it runs.
    std::shared_ptr<preloader::NormalLuncher> boot() const { return boot_.lock(); }
    // The new-player road, while it runs.
    std::shared_ptr<flash::Object> newPlayerRoad() const { return newPlayerRoad_.lock(); }
    // The login queue view while it shows.
    std::shared_ptr<flash::display::Sprite> queueView() const;

    // The byte-wise escape of the text's bytes in that character set: letters, digits and
    // @ * _ + - . / stay, every other byte becomes "%XX".
    static std::u16string myUrlEncode(std::u16string_view text, std::u16string_view charSet);
    // Whether an address names a host (letters, digits and "-" in dot-separated labels, as
    // dotted IPv4 addresses do too), so that it may go into a policy address.
    static bool isHostName(std::u16string_view address);

    // The small loading view's percentage for a download's fraction f: the whole part of
    // base + f × span, 0 for a value that is no finite number (a total of 0).
    static int32_t smallProgress(double fraction, double base, double span);

    // The launch choice's novice progress query of an existing player (lineage A): its reply
    // goes into the record's noviceProcess, and the road goes on.
    void reqNoviceProcess();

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
    void scheduleReturn();
    // The account check and the login.
    void loadSelectList();
    void __loadSelectListComplete(flash::events::Event& event);
    void __loadSelectListError(flash::events::Event& event);
    void dropSelectList();
    void loadLogin();
    std::shared_ptr<flash::net::URLVariables> loginFields(const std::u16string& p) const;
    void __onLoginComplete(const std::shared_ptr<flash::xml::XML>& reply);
    void showError(const std::u16string& message, int32_t kind = 0, double time = 0, int32_t count = 0,
                   int32_t total = 0);
    void disposeQueueView();
    void writeSocktPath(const flash::xml::XML& reply);
    void grantConfigHosts();
    // The version tables of the edition's lineage, then the launch choice.
    void loadVersionTables();
    void setupMD5();
    void onMD5LoadProgress(const std::shared_ptr<flash::Object>& info);
    void checkLunch();
    void __noviceReqCompleteHandler(flash::events::Event& event);
    // The launch choice's two roads.
    void lunchRegister();
    void loadNormalUI();
    void onNormalUILoadProgress(const std::shared_ptr<flash::Object>& info);
    void onNormalUILoadComplete();
    void onloadingBgProgress(const std::shared_ptr<flash::Object>& info);
    void onloadingBgCompleteHandler(const flash::Value& content);
    void lunchNormal(const flash::Value& record);
    // The small loading view at base + f × span of a download's fraction f; 0 for no finite value.
    void showSmallProgress(const std::shared_ptr<flash::Object>& info, double base, double span);
    // A callback for the road's objects that acts only while this launcher's road goes on.
    std::shared_ptr<flash::Function> callback(std::function<void(Loading&, std::span<const flash::Value>)> step,
                                              int length);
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
    std::shared_ptr<queue::LoginQueueView> _queueView;
    std::shared_ptr<flash::net::URLLoader> selectListLoader_;
    std::weak_ptr<queue::LoginQueue> loginQueue_;  // the queue keeps itself while it works
    std::shared_ptr<newbie::NoviceRequest> noviceRequest_;
    std::weak_ptr<loading::SmallLoading> smallLoading_;  // shown by this launcher
    std::weak_ptr<preloader::NormalLuncher> boot_;
    std::weak_ptr<flash::Object> newPlayerRoad_;

    Road road_ = Road::Created;
    bool started_ = false;
    uint32_t returnTimer_ = 0;
    std::weak_ptr<flash::display::Stage> stage_;
    std::shared_ptr<flash::Object> ownInfo_;  // the movie's record, for its unload
    edition::ResetRegistry::Entry reset_;
};
