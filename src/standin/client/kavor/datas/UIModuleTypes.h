// The client's table of UI module names; lineage B's background preload fetches two of them.
#pragma once
#include "flash/core/Object.h"

namespace kavor::datas {

class UIModuleTypes : public flash::Object {
public:
    static constexpr const char16_t* CORE = u"core";
    static constexpr const char16_t* ARMY = u"army";
};

}  // namespace kavor::datas
