// How the edition's client reports its overall start-up, read on each frame of the client boot's
// progress mirror: what the boot shows as the total.
#pragma once
#include <cstdint>
#include <memory>

#include "flash/core/Object.h"

namespace preloader {

class ClientProgress {
public:
    struct Total {
        enum class Kind {
            Band,   // 43 plus the clamped "totalPro", when "totalPro" changed; it feeds the watchdog
            Fixed,  // this value, on every frame
            Keep,   // the total stays as it is
        };
        Kind kind = Kind::Band;
        int32_t value = 0;
    };

    virtual ~ClientProgress() = default;
    // From the client's start-up loader; a member it lacks is the runtime's error.
    virtual Total read(flash::Object& startupLoader) const = 0;

    // The form of the running edition.
    static std::unique_ptr<ClientProgress> ofEdition();
};

}  // namespace preloader
