// Made by the big loading screen before its doctor frame: registers the frame's style.
#pragma once
#include "standin/frames/FrameStyles.h"

namespace doctor {

class DoctorStyle : public standin::frames::StyleClass {
public:
    DoctorStyle() : StyleClass(standin::frames::doctorStyles()) {}
};

}  // namespace doctor
