// The notice frame: the game's announcements, filled in by load().
#pragma once
#include "standin/frames/FrameView.h"

namespace notice {

class NoticeView : public standin::frames::FrameView {
public:
    static const std::u16string& notices();
    // Fills the frame with the current announcements.
    void load();
    int loads = 0;
};

}  // namespace notice
