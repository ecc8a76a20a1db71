// What the UI controls and effects do differently per edition, as data; every field defaults to the base edition.
#pragma once
#include <string>

#include "edition/EditionId.h"

namespace edition {

struct ControlsProfile {
    // Image: the first update fills a zero width or height from the display, once; false: every
    // new display gives the image its own size (the nine-slice image keeps the size it was given).
    bool imageFillsSizeOnce = true;

    // FilterFrameText
    bool frameTextSkipsSameText = true;     // setting the text already shown does nothing
    bool frameTextNullBecomesEmpty = true;  // false: a missing text goes to the text field as it is
    double frameTextFitSlack = 0;           // added to the measured width before the fit test
    bool frameTextHasRemoveFromParent = true;

    // BaseButton: the lock image, the managed click handle, tips while disabled (with the
    // pointer input kept and the tip hidden only on request); the older button has none of them
    // and its enable keeps the pointer-down listener.
    bool buttonHasLock = true;
    bool buttonHasClickHandle = true;
    bool buttonHasGrayTips = true;

    // IconButton: a bitmap icon is centred on the background unless a style says otherwise.
    bool iconAutoCenter = true;

    // Frame
    bool hasFrame = true;
    bool frameEnterIgnoresEveryInput = false;  // Enter does nothing in any input field, not only multi-line
    bool frameDisposeAlwaysCounts = false;     // every disposal lowers the open count, on the stage or not
    bool frameInitRemakesParts = false;        // init makes a new container and drag area each time

    // The profile of one edition; the differences are set in ControlsProfile.cpp.
    static ControlsProfile of(EditionId id);
};

}  // namespace edition
