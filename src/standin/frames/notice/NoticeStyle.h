// Made by the big loading screen before its notice frame: registers the frame's style.
#pragma once
#include "standin/frames/FrameStyles.h"

namespace notice {

class NoticeStyle : public standin::frames::StyleClass {
public:
    NoticeStyle() : StyleClass(standin::frames::noticeStyles()) {}
};

}  // namespace notice
