// The client's config parser: reads the config element (and the preloader's movie record) once;
// the background preload hands them over before the client is started.
#pragma once
#include "flash/core/Object.h"
#include "flash/core/Value.h"

namespace kavor::lunch {

class ConfigParaser : public flash::Object {
public:
    // True once the config has been read.
    inline static bool isInit = false;

    static void paras(const flash::Value& config, const flash::Value& rootInfo);
    static void startAfresh() { isInit = false; }
};

}  // namespace kavor::lunch
