// The client's switches between its 2D and 3D forms; the host keeps the world map in 2D.
#pragma once
#include "flash/core/Object.h"

namespace kavor::datas {

class VersionSwitch : public flash::Object {
public:
    // The world map's terrain in 3D; the client reads it when it builds the map.
    inline static bool OUTCITY_3D = true;

    static void startAfresh() { OUTCITY_3D = true; }
};

}  // namespace kavor::datas
