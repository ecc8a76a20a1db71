// A clip's frames from a movie: which symbols stand at which depths in each frame, placed by
// replaying the frames' placements and removals.
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "flash/display/Timeline.h"
#include "flash/swf/Records.h"
#include "flash/swf/TimelineFrames.h"

namespace flash::display {
class DisplayObject;
class DisplayObjectContainer;
}  // namespace flash::display

namespace flash::swf {

class ArtBuilder;

class SpriteTimeline : public display::Timeline {
public:
    // `frames` belongs to the art's movie, which the art keeps alive.
    SpriteTimeline(std::shared_ptr<const ArtBuilder> art, const TimelineFrames& frames);

    int32_t totalFrames() const override { return static_cast<int32_t>(frames_.frames.size()); }
    std::vector<Label> labels() const override;
    void constructFrame(display::MovieClip& clip, int32_t frame) override;
    // Frame 1 into a container without frames of its own (a sprite class linked to a symbol).
    void placeFirstFrame(display::DisplayObjectContainer& container);

private:
    struct Placement {
        uint16_t character = 0;
        Matrix matrix;
        std::optional<ColorTransform> colorTransform;
        std::u16string name;
        std::optional<uint16_t> clipDepth;
        const std::vector<uint8_t>* filters = nullptr;  // the list's bytes in the movie's tag
        std::optional<uint8_t> blendMode, cacheAsBitmap, visible;
        bool fresh = false;  // placed (again) by the frame being shown: a new instance
        bool changed = false;  // its transform changed in that frame
    };
    using State = std::map<uint16_t, Placement>;

    void apply(State& state, int32_t frame) const;
    void show(display::DisplayObjectContainer& container, State next);
    // What the placement sets besides the matrix and colour (`was`: what it set before, or null).
    static void setUp(display::DisplayObject& child, const Placement& p, const Placement* was);

    std::shared_ptr<const ArtBuilder> art_;
    const TimelineFrames& frames_;
    State state_;
    int32_t shown_ = 0;
};

}  // namespace flash::swf
