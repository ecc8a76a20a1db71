// What the launcher and the login road do differently per edition, as data; every field defaults to the base edition.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "edition/EditionId.h"

namespace edition {

// How the launcher takes the movie parameter logintype.
enum class LoginTypeRule {
    Validated,  // "1" to "4", anything else "1"; "2" and "4" write the desktop type
    Setting,    // unvalidated into ComponentSetting.LOGIN_TYPE, no desktop type
};

// The arguments of ExternalInterfaceManager.existGame.
enum class ExistGameForm {
    AddressAccountSite,  // with the leave-site test
    AddressOnly,
    AddressNewWay,  // a truth value picks the new way of leaving
};

// Which version tables follow the login.
enum class VersionTables {
    CodeAndResource,  // Md5Versions: the code and the resource table
    CheckList,        // MD5Installer: one table with the check list, after LoginPreload.setup
};

// The body of the UI configuration pack "xml.png".
enum class UiPackForm {
    ZlibRecords,  // one zlib stream of name and document records
    ZipArchive,   // one document per archive entry
};

// What the client boot reads of the client's start-up loader for the total.
enum class ClientProgressForm {
    StepAndTemplate,  // templateProgress and step, then "totalPro"
    TotalOnly,        // "totalPro" alone
};

// How DesktopManager lets the launcher write the desktop type.
enum class DesktopTypeWrite {
    Setter,  // the desktopType setter
    OldNew,  // loginOld and loginNew, with LOGIN_OLD and LOGIN_NEW
    None,    // the type comes from the page alone
};

struct LauncherProfile {
    // Loading: the movie parameters in the order the edition reads them.
    std::vector<std::u16string> movieParameters = {u"user", u"key",    u"site", u"p2",
                                                   u"logintype", u"config", u"rid", u"http"};
    LoginTypeRule loginType = LoginTypeRule::Validated;
    // The user record's fields in the order the launcher fills them at start-up.
    std::vector<std::u16string> userRecordFields = {u"site", u"user", u"password", u"userId",
                                                    u"p2",   u"rid",  u"tempPassword", u"key"};
    bool activatesTweenPlugins = true;
    bool layersRightAfterStage = false;  // LayerManager.setup right after StageReferance.setup
    bool checksOpenShared = false;       // LoaderSavingManager.checkOpen_shared before its setup
    bool initsWorkedResourcePath = true;
    bool setsIsOldres = true;
    std::optional<bool> showNetTips = true;  // none: left as it is
    bool readsSteam = false;                 // STEAM from steam, and then STEAMSITE as the return page
    bool uploadPathKept = true;              // the https rewrite leaves UPLOAD_PATH and below alone
    // The missing-site text: before, the site code, after.
    std::u16string missingSiteBefore = u"Site não encontrado:";
    std::u16string missingSiteAfter = u" Retorno à página de login em 3 segundos";
    // Site codes holding one of these leave through the page's "callInterruption"; empty: no test.
    std::vector<std::u16string> leaveSites = {u"brazil", u"brulm", u"velapt", u"pt"};
    std::u16string returnWindow = u"_self";  // where the return step opens the return page

    // ExternalInterfaceManager
    ExistGameForm existGame = ExistGameForm::AddressAccountSite;
    bool leaveToLoginThroughPage = false;  // leaveToLoginPath: nothing without a page, "Broken" for "bm" sites
    bool hasPrintLogToJs = true;
    bool hasQzCallEvent = false;  // QZ_CALL_EVENT and obj

    // DesktopManager
    DesktopTypeWrite desktopTypeWrite = DesktopTypeWrite::Setter;
    int32_t pageDesktopType = 1;       // what the page's "SetIsDesktop" writes
    bool desktopOnlyOldOrNew = false;  // isDesktop only for the types 2 and 4, not every type above 0

    // Loading: the account check and the login
    // The login fields in the order they are sent; rnd is the queue's.
    std::vector<std::u16string> loginFields = {u"p", u"site", u"p2", u"loginType", u"client"};
    bool desktopLoginType = true;  // on the desktop client the loginType field becomes "2"
    bool setsCanJumpNovie = true;
    bool setsServerName = true;    // the record's serverName from CurrentServerName
    // Follows the text of a refused login.
    std::u16string refusalSuffix = u" Retorno à página de login em 3 segundos";
    VersionTables versionTables = VersionTables::CodeAndResource;
    // Site codes beginning with this give the login queue the site and p for the page's
    // "CheckLogin"; empty: never.
    std::u16string checkLoginSitePrefix;
    bool queriesNovice = true;  // the launch choice asks for the novice progress of an existing player

    // LoginQueueView
    std::u16string queueEstimatingText = u"正在估算中";
    std::u16string queueMinutesText = u"  分钟";

    // LoginResultValue: the text of each result code, in the edition's language.
    std::vector<std::pair<std::u16string, std::u16string>> loginResultTexts;

    // NewbieSPHelper: the progress values the edition's copy names; none where it has no such member.
    std::optional<int32_t> newbieNameEnd = 10000;
    std::optional<int32_t> newbieSelectRole;
    int32_t newbieStartCampaign = 11000;
    bool hasEnterTests = false;  // checkIsEnterSP and checkIsEnterSelectRole

    // Loading: the launch choice
    // For a new player, at the choice: noviceProcess 0 and LoginPreload.setup (else at the login).
    bool preloadSetUpAtLaunchChoice = true;

    // NormalLuncher
    bool switchesLoaderSaving = true;  // OPEN_SHARED by the runtime's major version
    std::u16string bootItemLabel = u"Carregando    ";  // before the file name of a download
    std::u16string bootErrorMessage = u"解析核心库异常，重新请求2.png";  // the error report's, and the text left on screen
    UiPackForm uiPack = UiPackForm::ZlibRecords;
    ClientProgressForm clientProgress = ClientProgressForm::StepAndTemplate;

    // LoginPreload
    int32_t preloadPriority = 8;          // of the client files
    bool preloadsFurtherModules = false;  // after "coreUILoadComplete": the core and army UI modules and "5.png"

    // RegisterLuncher
    bool loadsNamesLibrary = true;  // the names library is a creation file, and is set up
    bool readsFilterTrim = false;   // the word filter's trim switch from the site's SWITCHS FILTER_TRIM
    // The creation screen's black backdrop, in layer coordinates; centred (and kept so) or left where drawn.
    struct Backdrop {
        double x = 0, y = 0, width = 2400, height = 1800;
        bool centred = true;
    };
    Backdrop registerBackdrop;

    // The profile of one edition; the differences are set in LauncherProfile.cpp.
    static LauncherProfile of(EditionId id);
};

}  // namespace edition
