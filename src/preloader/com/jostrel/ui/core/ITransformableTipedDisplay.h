// A tip target that dictates the size of its tip view.
#pragma once
#include <cstdint>

#include "com/jostrel/ui/core/ITipedDisplay.h"

namespace com::jostrel::ui::core {

class ITransformableTipedDisplay : public ITipedDisplay {
public:
    virtual int32_t tipWidth() const = 0;
    virtual void setTipWidth(int32_t value) = 0;
    virtual int32_t tipHeight() const = 0;
    virtual void setTipHeight(int32_t value) = 0;
};

}  // namespace com::jostrel::ui::core
