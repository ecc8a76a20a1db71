/*
 * Builds the launcher and login settings of one edition by starting from the header's defaults and
 * overwriting what differs. The Portuguese result texts go in first, a switch on the edition then
 * applies lineage, language and single-edition changes, and the launch, boot and preload settings
 * come last. The helpers all write to the same record, so where two set one field the later call
 * wins and their order matters. List assignments replace the whole list and add nothing to the
 * defaults.
 */
#include "edition/LauncherProfile.h"

namespace edition {
namespace {

using ResultTexts = std::vector<std::pair<std::u16string, std::u16string>>;

// The login result texts by result code; "Check Code Failed 1" has none in any language.
const ResultTexts kPortugueseResults = {
    {u"Login Failed", u"Servidor está ocupado"},
    {u"User IS Forbid", u"O usuário actual foi bloqueado"},
    {u"Login Succeed", u"Login"},
    {u"Data Update Error", u"Servidor está ocupado"},
    {u"Login Invalidation", u"Falha do Login"},
    {u"Parameter P Data Error", u"Servidor está ocupado"},
    {u"Parameter Site Data Error", u"Erro de Parametro de Site"},
    {u"Login Succeed No Visualize", u"Servidor está ocupado"},
    {u"Login Enter Is Close", u"Entrada de Log está fechada"},
    {u"Login Max", u"Os usuários estão online já atingiu o máximo"},
    {u"Client Exception", u"Detectou anormalidades de Cliente, por favor login após 2 Min."},
    {u"Client Plug Exception",
     u"A sua conta está no estado de deteção de anti-plugin, por favor, logia após 30 Min."},
    {u"Ip Is Forbid ", u"O IP atual foi proibido"},
    {u"Check Code Failed 2",
     u"A sua conta está no estado de deteção de anti-plugin, por favor, logia após 5 Min. Caso falhe,começará 15 Min de deteção."},
    {u"Check Code Failed 3",
     u"A sua conta está no estado de deteção de anti-plugin, por favor, logia após 15 Min. Caso falhe,começará 30 Min de deteção."},
    {u"Check Code Failed 4", u"A sua conta está no estado de deteção de anti-plugin, por favor, logia após 30 Min. "},
};

// Holds the same sixteen codes in the same order as the other two tables, down to the trailing
// space in "Ip Is Forbid ". Four codes share the busy text, so the text alone does not tell which
// code came.
const ResultTexts kTurkishResults = {
    {u"Login Failed", u"Server meşgul"},
    {u"User IS Forbid", u"Mevcut kullanıcı yasaklandı"},
    {u"Login Succeed", u"Giriş başarılı"},
    {u"Data Update Error", u"Server meşgul"},
    {u"Login Invalidation", u"Giriş başarısız"},
    {u"Parameter P Data Error", u"Server meşgul"},
    {u"Parameter Site Data Error", u"Site veri hatası!"},
    {u"Login Succeed No Visualize", u"Server meşgul"},
    {u"Login Enter Is Close", u"Giriş kapatıldı"},
    {u"Login Max", u"Server Max oyuncu sayısına ulaştı"},
    {u"Client Exception", u"İstemci algılanamadı, 2 dk sonra tekrar giriş yapın"},
    {u"Client Plug Exception", u"Hesabınız şuan kontrol edilmektedir, 30 dk sonra tekrar giriş yapın"},
    {u"Ip Is Forbid ", u"Mevcut IP yasaklanmıştır"},
    {u"Check Code Failed 2",
     u"Hesabınız şuan kontrol edilmektedir,  5 dk sonra tekrar giriş yapın, tekrar hata olşursa 15 dk bekleyiniz"},
    {u"Check Code Failed 3",
     u"Hesabınız şuan kontrol edilmektedir,  15 dk sonra tekrar giriş yapın, tekrar hata olşursa 30 dk bekleyiniz"},
    {u"Check Code Failed 4", u"Hesabınız şuan kontrol edilmektedir, 30 dk sonra tekrar giriş yapın"},
};

// The check code texts form a ladder: code 2 asks for 5 minutes and announces 15, code 3 asks for
// 15 and announces 30, code 4 asks for 30. A change to one wait has to be carried into the text
// before it.
const ResultTexts kEnglishResults = {
    {u"Login Failed", u"Server Busy"},
    {u"User IS Forbid", u"This account is banned."},
    {u"Login Succeed", u"Login Successful"},
    {u"Data Update Error", u"Server Busy"},
    {u"Login Invalidation", u"Login Failed"},
    {u"Parameter P Data Error", u"Server Busy"},
    {u"Parameter Site Data Error", u"Site Parameter Error"},
    {u"Login Succeed No Visualize", u"Server Busy"},
    {u"Login Enter Is Close", u"Login Port Closed"},
    {u"Login Max", u"Server Full"},
    {u"Client Exception", u"A client error has occurred. Please wait 2 minutes and log in again."},
    {u"Client Plug Exception",
     u"Your account is under anti-plugin suspension, please wait 30 minutes and log in again."},
    {u"Ip Is Forbid ", u"This IP address is banned."},
    {u"Check Code Failed 2",
     u"Your account is under anti-bot suspension, please login again in 5 minutes. If you are caught using a bot again, you will be banned for 15 minutes."},
    {u"Check Code Failed 3",
     u"Your account is under anti-bot suspension, please login again in 15 minutes. If you are caught using a bot again, you will be banned for 30 minutes."},
    {u"Check Code Failed 4", u"Your account is under anti-bot suspension, please login again in 30 minutes."},
};

// These strings and the result tables are filled during static initialisation, so a profile must
// not be built from another file's static initialiser, which may run earlier.
const std::u16string kEnglishMissingBefore = u"Unable to find site:";
const std::u16string kEnglishMissingAfter = u" ,Redirecting to login screen in 3 seconds...";

// What the English editions share: no leave-site test, the return page in the top window, the new
// way of leaving, no desktop type from the launcher, and an https rewrite without exception.
void english(LauncherProfile& p) {
    p.missingSiteBefore = kEnglishMissingBefore;
    p.missingSiteAfter = kEnglishMissingAfter;
    // The default list holds four site codes, and only an empty list means no test.
    p.leaveSites.clear();
    p.returnWindow = u"_top";
    p.uploadPathKept = false;
    // For the English lineage B editions this replaces the AddressOnly that lineageB has just set.
    p.existGame = ExistGameForm::AddressNewWay;
    p.hasQzCallEvent = true;
    p.desktopTypeWrite = DesktopTypeWrite::None;
    // The login: the playfb field instead of loginType, no desktop rule, English texts.
    p.loginFields = {u"p", u"site", u"playfb", u"p2", u"client"};
    // The field list above has no loginType, so the desktop rule would have no field to turn into
    // "2".
    p.desktopLoginType = false;
    // Repeats what lineageB sets, because the English lineage A edition comes here without passing
    // through lineageB.
    p.setsServerName = false;
    p.refusalSuffix = u"，Redirecting to login screen in 3 seconds...";
    p.queueEstimatingText = u"Calculating...";
    p.queueMinutesText = u"  Minutes";
    p.loginResultTexts = kEnglishResults;
}

// Lineage B: no tweening plugins, none of lineage A's version-table switches, no net tips.
void lineageB(LauncherProfile& p) {
    p.activatesTweenPlugins = false;
    p.initsWorkedResourcePath = false;
    p.setsIsOldres = false;
    // Reset means the setting is left as it is; false, which the Turkish edition uses, is a value
    // to be set.
    p.showNetTips.reset();
    p.leaveSites.clear();
    p.existGame = ExistGameForm::AddressOnly;
    p.hasPrintLogToJs = false;
    // The login: no canJumpNovie or serverName, one version table, no novice query; the
    // lineage's own queue texts and progress values.
    p.setsCanJumpNovie = false;
    p.setsServerName = false;
    p.versionTables = VersionTables::CheckList;
    p.queriesNovice = false;
    // These Portuguese queue texts stay for the older Portuguese edition; english replaces them
    // for the other two.
    p.queueEstimatingText = u"Está estimulando";
    p.queueMinutesText = u"  Minuto";
    // Emptied because the default is 10000, whereas newbieSelectRole starts empty and gains a
    // value here.
    p.newbieNameEnd.reset();
    p.newbieSelectRole = 15000;
    p.newbieStartCampaign = 16000;
    p.hasEnterTests = true;
}

void englishB(LauncherProfile& p) {
    // lineageB has to run before english. The other way round, the queue texts would end up
    // Portuguese and existGame would fall back to AddressOnly.
    lineageB(p);
    english(p);
    // Compared with the English lineage A list, logintype is gone and steam and sid are added;
    // readsSteam below goes with the steam entry.
    p.movieParameters = {u"user", u"key", u"site", u"p2", u"config", u"playfb", u"rid", u"steam", u"sid", u"http"};
    p.userRecordFields = {u"site", u"playfb", u"user", u"password", u"userId", u"p2",
                          u"rid",  u"sid",    u"tempPassword", u"key"};
    p.readsSteam = true;
    p.checkLoginSitePrefix = u"vornig";
}

// The launch roads: the launch choice, the client boot and the background preload.
void launchRoads(LauncherProfile& p, EditionId id) {
    // Declared ahead of the switch because three of its cases use it, and a case label may not
    // jump past an initialised local.
    const std::u16string englishError = u"Failed to resolve core DB, please refresh2.png";
    // Covers all three lineage B editions, the older Portuguese one included, and runs before the
    // switch so that a single edition can still override it.
    if (lineageOf(id) == Lineage::B) {
        p.preloadSetUpAtLaunchChoice = false;
        p.switchesLoaderSaving = false;
        p.uiPack = UiPackForm::ZipArchive;
        p.clientProgress = ClientProgressForm::TotalOnly;
        p.preloadPriority = 1;
        p.preloadsFurtherModules = true;
        p.loadsNamesLibrary = false;
        p.readsFilterTrim = true;
        // Not centred, so it stays where drawn: from -200 it reaches 1700 across (-200 + 1900) and
        // 1100 down (-200 + 1300).
        p.registerBackdrop = {-200, -200, 1900, 1300, false};
    }
    // There is no default case: an edition added to the enum without a case here would silently
    // keep the Portuguese boot texts.
    switch (id) {
        case EditionId::PortugueseA:
        case EditionId::PortugueseB:
            break;
        case EditionId::TurkishA:
            p.bootItemLabel = u"Yükleniyor    ";
            // Set by hand because this edition is lineage A and skips the block above.
            p.readsFilterTrim = true;
            break;
        case EditionId::EnglishA:
            p.switchesLoaderSaving = false;
            p.bootItemLabel = u"Uploading... ";
            p.bootErrorMessage = englishError;
            break;
        case EditionId::EnglishB:
        case EditionId::EnglishB2:
            p.bootItemLabel = u"正在加载... ";
            p.bootErrorMessage = englishError;
            break;
    }
}

}  // namespace

LauncherProfile LauncherProfile::of(EditionId id) {
    LauncherProfile p;
    // The header leaves this list empty, so every edition starts with the Portuguese texts; both
    // Portuguese editions keep them and the others replace them.
    p.loginResultTexts = kPortugueseResults;
    switch (id) {
        case EditionId::PortugueseA:
            break;
        case EditionId::TurkishA:
            p.movieParameters = {u"user", u"custom", u"key", u"site", u"p2", u"logintype", u"config", u"rid", u"http"};
            p.userRecordFields = {u"site", u"user", u"password", u"userId", u"p2", u"custom", u"rid", u"tempPassword", u"key"};
            p.checksOpenShared = true;
            p.showNetTips = false;
            p.missingSiteBefore = u"Hedef bulunamadı：";
            p.missingSiteAfter = u"，3 sn sonra giriş sayfasına yönlendirileceksiniz";
            p.leaveSites = {u"turkey", u"trulm"};
            p.desktopTypeWrite = DesktopTypeWrite::OldNew;
            // Goes with the rule on the next line, which counts only types 2 and 4 as desktop: the
            // default of 1 would not pass it.
            p.pageDesktopType = 2;
            p.desktopOnlyOldOrNew = true;
            p.loginFields = {u"p", u"site", u"p2", u"custom", u"loginType", u"client"};
            p.refusalSuffix = u"，3 sn sonra giriş sayfasına yönlendirileceksiniz";
            p.loginResultTexts = kTurkishResults;
            break;
        case EditionId::EnglishA:
            english(p);
            p.movieParameters = {u"user", u"key", u"site", u"p2", u"logintype", u"config", u"playfb", u"rid", u"http"};
            p.userRecordFields = {u"site", u"playfb", u"user", u"password", u"userId", u"p2", u"rid", u"tempPassword", u"key"};
            // The parameter is stored without a check and writes no desktop type, in keeping with
            // the None that english has set.
            p.loginType = LoginTypeRule::Setting;
            p.showNetTips.reset();
            p.leaveToLoginThroughPage = true;
            break;
        case EditionId::PortugueseB:
            lineageB(p);
            break;
        case EditionId::EnglishB:
            englishB(p);
            // The one launcher setting in which the two English lineage B editions differ.
            p.layersRightAfterStage = true;
            break;
        case EditionId::EnglishB2:
            englishB(p);
            break;
    }
    // Runs after the switch, so a value given there to a field that launchRoads also sets would be
    // overwritten; at present the two share no field.
    launchRoads(p, id);
    return p;
}

}  // namespace edition
