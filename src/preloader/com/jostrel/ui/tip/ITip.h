// A tip view, as the tip manager builds it by style or class name (the game client's tips).
#pragma once
#include <cstdint>

#include "com/jostrel/ui/core/IDisplayObject.h"
#include "flash/core/Value.h"

namespace com::jostrel::ui::tip {

class ITip : public core::IDisplayObject {
public:
    virtual flash::Value tipData() const = 0;
    virtual void setTipData(const flash::Value& value) = 0;
    virtual void setIsFollowMouse(bool value) = 0;
    virtual bool isFollowMouse() const = 0;
    virtual void setIsSingleToneTip(bool value) = 0;
    virtual bool isSingleToneTip() const = 0;
    virtual void setDirection(int32_t value) = 0;  // write only
};

}  // namespace com::jostrel::ui::tip
