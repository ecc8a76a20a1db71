// What the framework core does differently per edition, as data; every field defaults to the base edition.
#pragma once

namespace edition {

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
};

}  // namespace edition
