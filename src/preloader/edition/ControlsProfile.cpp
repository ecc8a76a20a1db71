#include "edition/ControlsProfile.h"

namespace edition {

namespace {

// The older Portuguese edition carries the oldest copy of the controls and no dialog window.
void olderPortuguese(ControlsProfile& p) {
    p.imageFillsSizeOnce = false;
    p.frameTextSkipsSameText = false;
    p.frameTextFitSlack = 3;
    p.frameTextHasRemoveFromParent = false;
    p.buttonHasLock = false;
    p.buttonHasClickHandle = false;
    p.buttonHasGrayTips = false;
    p.hasFrame = false;
}

// Nothing the English lineage-B editions call tells which image and button they carry: they get
// the base forms, which accept everything the older forms accept. What their tables do name, they
// get: the text field of lineage B, icons placed by their rectangles, their own dialog window.
void englishB(ControlsProfile& p) {
    p.frameTextSkipsSameText = false;
    p.frameTextNullBecomesEmpty = false;
    p.frameTextFitSlack = 3;
    p.iconAutoCenter = false;
    p.frameEnterIgnoresEveryInput = true;
    p.frameDisposeAlwaysCounts = true;
    p.frameInitRemakesParts = true;
}

}  // namespace

ControlsProfile ControlsProfile::of(EditionId id) {
    ControlsProfile p;
    switch (id) {
    case EditionId::PortugueseB: olderPortuguese(p); break;
    case EditionId::EnglishB:
    case EditionId::EnglishB2: englishB(p); break;
    default: break;
    }
    return p;
}

}  // namespace edition
