// The root of the stand-in client module that stalls: its start-up loader stops at the core item
// and never announces its core, as a client whose start-up hangs on a download.
#pragma once
#include "standin/client/ClientModule.h"

namespace standin {

class StallingClientModule : public ClientModule {
public:
    static constexpr const char16_t* NAME = u"standin.client.StallingClientModule";
    static constexpr int32_t STALL_STEP = 3;  // the "core" item

protected:
    void initialize() override;
};

}  // namespace standin
