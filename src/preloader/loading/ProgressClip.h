// The total and item progress of a loading clip: its bars progressBarMc.pro and
// childProgressBarMc.pro (one frame per per cent) and its texts loadPro and childLoadPro.
#pragma once
#include <cstdint>

#include "edition/LoadingProfile.h"
#include "flash/core/Value.h"
#include "flash/display/DisplayObjectContainer.h"

namespace loading {

class ProgressClip {
public:
    ProgressClip() = delete;

    // The two texts neither selectable nor reached by the mouse or its wheel.
    static void quietTexts(flash::display::DisplayObjectContainer& clip);
    // The bar on frame value (clamped), the text with the value unchanged.
    static void setTotal(flash::display::DisplayObjectContainer& clip, int32_t value, const edition::ProgressTexts& texts);
    // q = the whole part of pro x 100 (0 for not-a-number and infinity); the label, when there is one, before the text.
    static void setItem(flash::display::DisplayObjectContainer& clip, double pro, const flash::Value& proName,
                        const edition::ProgressTexts& texts);
    static int32_t itemPercent(double pro);
};

}  // namespace loading
