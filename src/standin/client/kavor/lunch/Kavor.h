// The client's main class: the launcher makes one and starts the client with the config element
// and the user record; the config parser reads the config unless it has, and the start-up loader
// begins its steps.
#pragma once
#include "flash/core/Object.h"
#include "flash/core/Value.h"

namespace kavor::lunch {

class Kavor : public flash::Object {
public:
    void lunch(const flash::Value& config, const flash::Value& userInfo);
};

}  // namespace kavor::lunch
