// The doctor frame: the connection check that the big loading screen's doctor button opens.
#pragma once
#include "standin/frames/FrameView.h"

namespace doctor {

class DoctorView : public standin::frames::FrameView {
public:
    static const std::u16string& report();

protected:
    void panelMade() override;
};

}  // namespace doctor
