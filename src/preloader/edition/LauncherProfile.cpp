#include "edition/LauncherProfile.h"

namespace edition {
namespace {

const std::u16string kEnglishMissingBefore = u"Unable to find site:";
const std::u16string kEnglishMissingAfter = u" ,Redirecting to login screen in 3 seconds...";

// What the English editions share: no leave-site test, the return page in the top window, the new
// way of leaving, no desktop type from the launcher, and an https rewrite without exception.
void english(LauncherProfile& p) {
    p.missingSiteBefore = kEnglishMissingBefore;
    p.missingSiteAfter = kEnglishMissingAfter;
    p.leaveSites.clear();
    p.returnWindow = u"_top";
    p.uploadPathKept = false;
    p.existGame = ExistGameForm::AddressNewWay;
    p.hasQzCallEvent = true;
    p.desktopTypeWrite = DesktopTypeWrite::None;
}

// Lineage B: no tweening plugins, none of lineage A's version-table switches, no net tips.
void lineageB(LauncherProfile& p) {
    p.activatesTweenPlugins = false;
    p.initsWorkedResourcePath = false;
    p.setsIsOldres = false;
    p.showNetTips.reset();
    p.leaveSites.clear();
    p.existGame = ExistGameForm::AddressOnly;
    p.hasPrintLogToJs = false;
}

void englishB(LauncherProfile& p) {
    lineageB(p);
    english(p);
    p.movieParameters = {u"user", u"key", u"site", u"p2", u"config", u"playfb", u"rid", u"steam", u"sid", u"http"};
    p.userRecordFields = {u"site", u"playfb", u"user", u"password", u"userId", u"p2",
                          u"rid",  u"sid",    u"tempPassword", u"key"};
    p.readsSteam = true;
}

}  // namespace

LauncherProfile LauncherProfile::of(EditionId id) {
    LauncherProfile p;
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
            p.pageDesktopType = 2;
            p.desktopOnlyOldOrNew = true;
            break;
        case EditionId::EnglishA:
            english(p);
            p.movieParameters = {u"user", u"key", u"site", u"p2", u"logintype", u"config", u"playfb", u"rid", u"http"};
            p.userRecordFields = {u"site", u"playfb", u"user", u"password", u"userId", u"p2", u"rid", u"tempPassword", u"key"};
            p.loginType = LoginTypeRule::Setting;
            p.showNetTips.reset();
            p.leaveToLoginThroughPage = true;
            break;
        case EditionId::PortugueseB:
            lineageB(p);
            break;
        case EditionId::EnglishB:
            englishB(p);
            p.layersRightAfterStage = true;
            break;
        case EditionId::EnglishB2:
            englishB(p);
            break;
    }
    return p;
}

}  // namespace edition
