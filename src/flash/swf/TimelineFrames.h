// The frames of a timeline (the main one or a sprite's): per frame its placements and removals, and the labels.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "flash/swf/Tags.h"

namespace flash::swf {

struct TimelineFrames {
    struct Frame {
        std::vector<const Tag*> changes;  // PlaceObject and RemoveObject, in file order
    };
    struct Label {
        std::u16string name;
        int32_t frame;  // counted from 1
    };
    std::vector<Frame> frames;  // at least one
    std::vector<Label> labels;

    // Frames end at each ShowFrame; changes after the last one form a last frame of their own. The
    // tags must outlive the result.
    static TimelineFrames of(const std::vector<Tag>& tags);
};

}  // namespace flash::swf
