// A named frame of a movie clip's timeline.
#pragma once
#include <string>

#include "flash/core/Object.h"

namespace flash::display {

class FrameLabel : public Object {
public:
    FrameLabel(std::u16string name, int32_t frame) : name_(std::move(name)), frame_(frame) {}
    const std::u16string& name() const { return name_; }
    int32_t frame() const { return frame_; }

private:
    std::u16string name_;
    int32_t frame_;
};

}  // namespace flash::display
