// What the framework core does differently per edition, as data; every field defaults to the base edition.
#pragma once
#include <string>

namespace edition {

// How a placed tip wider than 860 pixels is treated.
enum class WideTipRule { CentreExceptOneLineTip, CentreAlways, Never };

struct FrameworkProfile {
    // ObjectUtils
    bool objectUtilsHasRemoveFromParent = true;
    bool objectUtilsHasDisposeSelf = true;

    // Component
    bool componentHasDisabled = true;
    bool componentHasRemoveFromParent = true;
    bool componentHasTopChildren = true;  // addTopChildren runs in every redraw after addChildren
    bool componentInvalidateTestsDie = true;

    // ComponentGroupManager
    bool groupKeptAfterConflict = true;  // false: a conflict replaces the group by one holding the new window
    bool groupFollowsPooledWindows = false;  // true: every registered window is followed, pool flag unread
    bool groupHasDisposePool = true;

    // InnerRectangle and LockDirectionTypes
    bool innerRectangleThreeItemForm = true;  // para4 defaults to -9999, which picks the mode from para3
    bool lockModeNoScaleTL2 = true;           // mode 19 exists

    // DisplayUtils
    bool maxLineWidthCapped = true;       // getTextFieldMaxLineWidth holds the running width at 800
    bool layoutKeepsZeroSize = true;      // a rectangle size of 0 leaves that size alone
    bool displayUtilsHasGrayFilter = true;
    bool displayUtilsHasHandleDisplay = true;

    // ComponentModel
    std::u16string duplicateStyleText = u"样式重名。。。请注意检查!!!!!!!!";
    bool styleModelReleasesDocument = true;
    bool styleModelHasDeleteConfig = true;

    // ComponentFactory
    bool groupRequestToggles = true;  // false: a held window is disposed and handed back, no record kept
    bool factoryHasInstancesByName = true;

    // StageReferance
    bool stageHasDebugAndMouseChildren = true;  // setup's isDebug, the isDebug field, stageMouseChildren
    bool gameStageCapped = false;               // game stage held within 800..1500 by 480..900

    // LayerManager and SpriteLayer
    bool layerHasAnimation = true;          // addToLayer's eighth parameter, SMALL_TO_BIG, the fade-in
    bool specialFadesFrame = true;          // addToSpecial fades a Frame in
    bool layerHasEffectMove = true;
    bool layerHasClickPos = true;
    bool layerRecentreCapped = false;       // re-centring reads the stage size held to 1500 by 900
    bool layerBackgroundsFixed = false;     // backgrounds from (-500, -200), 2100 by 1600 / 1110

    // ShowTipManager (the English lineage A edition keeps the base edition's exemption of the
    // one-line tip; its DisplayUtils keep the 800-pixel cap)
    WideTipRule wideTips = WideTipRule::CentreExceptOneLineTip;
    bool tipPositionsRounded = true;
    bool tipStartLoaderPublic = true;
    bool tipResourcesRequestedOnce = true;  // false: requested again until two completions arrived
};

}  // namespace edition
