// The game's 3D engine as far as the framework reaches it: one director whose 3D stage takes the
// stage reference's mouse switch.
#pragma once
#include <memory>

#include "flash/core/Object.h"

namespace com::morvane::game {

class Director : public flash::Object {
public:
    static std::shared_ptr<Director> instance();
    static void startAfresh();

    // The engine's 3D stage: an object that takes the Boolean touchableChildren.
    std::shared_ptr<flash::Object> stage3d;

protected:
    void initialize() override;
};

}  // namespace com::morvane::game
