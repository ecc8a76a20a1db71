// What the loading screens do differently per edition, as data; every field defaults to the base edition.
#pragma once
#include <cstdint>
#include <string>

#include "edition/EditionId.h"

namespace edition {

// A progress text: before, the number, after ("Progresso Total   " 37 "%").
struct ProgressText {
    std::u16string before;
    std::u16string after;
};

// The texts of one progress clip: the total line, and the item line that follows the item's label.
struct ProgressTexts {
    ProgressText total{u"Progresso Total   ", u"%"};
    ProgressText item{u"     Progresso", u"%"};
};

struct LoadingProfile {
    // SmallLoading: the percentage clip's offset from the stage centre, and whether it takes the mouse.
    int32_t smallLoadingMixX = 205;
    int32_t smallLoadingMixY = 105;
    bool percentageTakesMouse = true;
    // RegisterLoading: the clip chosen by the client settings (partner zone, studio edition), or
    // always the first clip with its backgrounds on the frame of this label.
    bool registerClipBySettings = true;
    std::u16string registerBackgroundLabel = u"caldrin";

    // MaxLoading
    ProgressTexts screenTexts;
    bool hasNetTips = true;     // the static showNetTips exists and hides the clip's netTips
    bool noticeShown = false;   // lineage A hides the notice button
    bool hasMiniGame = false;   // the mole game, switched by loadingSusliks
    std::u16string moleClass = u"asset.loading.susliksAsset";
    int32_t moleLabelOut = 44;    // an unhit mole has gone down
    int32_t moleHitFrame = 57;    // the hit animation starts
    int32_t moleLabelClear = 76;  // the hit animation ends

    // MaxLoadingII
    ProgressTexts panelTexts;
    double panelX = 200;
    double panelY = 110;
    bool panelHidesNotice = true;

    // The profile of one edition; the differences are set in LoadingProfile.cpp.
    static LoadingProfile of(EditionId id);
};

}  // namespace edition
