#include "edition/LoadingProfile.h"

namespace edition {

namespace {

const ProgressTexts kTurkish{{u"Genel \u0130lerleme   %", u""}, {u"     \u0130lerle%", u""}};
const ProgressTexts kEnglish{{u"Total Progress   ", u"%"}, {u"  Progress  ", u"%"}};

// Lineage B: the notice button shows, the mole game runs, the percentage clip sits further right,
// the register clip is always the first one, and there is no net tips switch.
void lineageB(LoadingProfile& p) {
    p.smallLoadingMixX = 245;
    p.registerClipBySettings = false;
    p.hasNetTips = false;
    p.noticeShown = true;
    p.hasMiniGame = true;
    p.panelX = 173;
    p.panelY = -248;
    p.panelHidesNotice = false;
}

// The English lineage-B editions: Turkish texts (the screen's total line with four blanks and the
// sign after the number) and a mole with a shorter timeline.
void englishB(LoadingProfile& p) {
    lineageB(p);
    p.screenTexts = {{u"Genel \u0130lerleme    ", u"%"}, kTurkish.item};
    p.panelTexts = kTurkish;
    p.moleClass = u"asset.loading.susliksAsset1";
    p.moleLabelOut = 20;
    p.moleHitFrame = 21;
    p.moleLabelClear = 33;
}

}  // namespace

LoadingProfile LoadingProfile::of(EditionId id) {
    LoadingProfile p;
    switch (id) {
    case EditionId::PortugueseA: break;
    case EditionId::TurkishA: p.screenTexts = p.panelTexts = kTurkish; break;
    case EditionId::EnglishA:
        p.smallLoadingMixX = 245;
        p.percentageTakesMouse = false;
        p.hasNetTips = false;
        p.screenTexts = p.panelTexts = kEnglish;
        break;
    case EditionId::PortugueseB: lineageB(p); break;
    case EditionId::EnglishB:
    case EditionId::EnglishB2: englishB(p); break;
    }
    return p;
}

}  // namespace edition
