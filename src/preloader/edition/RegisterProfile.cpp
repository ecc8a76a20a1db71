#include "edition/RegisterProfile.h"

namespace edition {

namespace {

// Lineage B: the two-step screen's trimmed names and hints, no jumpnovice, the queue's usual level,
// the page events one by one and the novice value by the skip flag.
void lineageB(RegisterProfile& p) {
    p.design = CreationDesign::TwoStep;
    p.trimsName = true;
    p.lengthHintKey = u"noviceII.node.AddUserNameFrame.describt09";
    p.sendsJumpnovice = false;
    p.requestPriority = 8;
    p.pageEventsThroughManager = false;
    p.noviceBySkipFlag = true;
    p.hasNetTipsBanners = false;
}

// The English lineage B editions: playfb in the request and the page's "CompleteRegistration".
void englishB(RegisterProfile& p) {
    lineageB(p);
    p.sendsPlayfb = true;
    p.callsCompleteRegistration = true;
}

}  // namespace

RegisterProfile RegisterProfile::of(EditionId id) {
    RegisterProfile p;
    switch (id) {
    case EditionId::PortugueseA: break;
    case EditionId::TurkishA: p.nameField = {970, 595, 158, 25}; break;
    case EditionId::EnglishA:
        p.hasNetTipsBanners = false;
        p.nameRestrict = u"^\u4E00-\u9FA5";
        p.deepReleasesArtClips = false;
        p.nameField = {970, 592, 158, 30};
        p.describeLine = {903, 627, 280, 20};
        break;
    case EditionId::PortugueseB: lineageB(p); break;
    case EditionId::EnglishB:
        englishB(p);
        p.nameLabel = {80, 39, 155, 26};
        p.backIconRect = u"-1,40,31,15,13";
        p.enterIconRect = u"20,190,17,36,13";
        p.confirmIconRect = u"42,145,17,32,13";
        break;
    case EditionId::EnglishB2:
        englishB(p);
        p.nameLabel = {145, 39, 83, 26};
        break;
    }
    return p;
}

}  // namespace edition
