// Whether the device may dim and lock its screen while the app runs.
#pragma once
#include <string>

#include "flash/core/Object.h"

namespace flash::desktop {

class SystemIdleMode : public Object {
public:
    inline static const std::u16string KEEP_AWAKE = u"keepAwake";
    inline static const std::u16string NORMAL = u"normal";
};

}  // namespace flash::desktop
