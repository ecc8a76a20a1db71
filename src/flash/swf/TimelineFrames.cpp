#include "flash/swf/TimelineFrames.h"

namespace flash::swf {

TimelineFrames TimelineFrames::of(const std::vector<Tag>& tags) {
    TimelineFrames t;
    Frame current;
    bool open = false;  // the frame being filled has a label or changes
    for (const auto& tag : tags) {
        if (std::holds_alternative<ShowFrame>(tag)) {
            t.frames.push_back(std::move(current));
            current = {};
            open = false;
        } else if (std::holds_alternative<PlaceObject>(tag) || std::holds_alternative<RemoveObject>(tag)) {
            current.changes.push_back(&tag);
            open = true;
        } else if (const auto* label = std::get_if<FrameLabel>(&tag)) {
            t.labels.push_back({label->name, static_cast<int32_t>(t.frames.size() + 1)});
            open = true;
        }
    }
    if (open || t.frames.empty()) t.frames.push_back(std::move(current));
    return t;
}

}  // namespace flash::swf
