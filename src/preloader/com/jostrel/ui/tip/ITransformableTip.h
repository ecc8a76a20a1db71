// A tip view whose size its target dictates.
#pragma once
#include <cstdint>

#include "com/jostrel/ui/tip/ITip.h"

namespace com::jostrel::ui::tip {

class ITransformableTip : public ITip {
public:
    virtual int32_t tipWidth() const = 0;
    virtual void setTipWidth(int32_t value) = 0;
    virtual int32_t tipHeight() const = 0;
    virtual void setTipHeight(int32_t value) = 0;
};

}  // namespace com::jostrel::ui::tip
