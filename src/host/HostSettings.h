// The values that the host reads from its settings store at start, with their defaults and clamps.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

#include "flash/core/Value.h"

namespace host {

struct HostSettings {
    static constexpr std::array<int32_t, 4> RES_OPTIONS{0, 100000, -540, -480};
    static constexpr std::array<int32_t, 4> FPS_OPTIONS{25, 30, 40, 60};
    static constexpr int32_t PLATFORM_COUNT = 6;

    int32_t resHeight = -480;
    bool fullScreen = true;
    int32_t platform = 0;
    int32_t quality = 2;
    // A stored quality other than the default counts as the player's choice.
    bool qualityTouched = false;
    int32_t fps = 25;

    // Reads "resHeight", "fullScreen", "platform", "quality2" and "fps" in this order through `get`
    // (undefined for an absent key). When `get` throws, the keys not yet read keep their defaults
    // and the error goes on to the caller.
    void read(const std::function<flash::Value(std::u16string_view)>& get);
};

}  // namespace host
