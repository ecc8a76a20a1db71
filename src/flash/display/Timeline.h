// What a movie clip's frames hold beyond scripts: the loader's description of each frame's children.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace flash::display {

class MovieClip;

class Timeline {
public:
    struct Label {
        std::u16string name;
        int32_t frame;  // counted from 1
    };

    virtual ~Timeline() = default;
    virtual int32_t totalFrames() const = 0;
    virtual std::vector<Label> labels() const { return {}; }
    // Brings the clip's timeline children to what frame (from 1) shows, from whatever it shows now.
    virtual void constructFrame(MovieClip& clip, int32_t frame) = 0;
};

}  // namespace flash::display
