// The type codes of the effects that the effect registry makes.
#pragma once
#include <cstdint>

#include "flash/core/Object.h"

namespace com::jostrel::effect {

class EffectTypes final : public flash::Object {
public:
    static constexpr int32_t ADD_MOVIE_EFFECT = 1;
    static constexpr int32_t SHINER_ANIMATION = 2;
    static constexpr int32_t ALPHA_SHINER_ANIMATION = 3;
};

}  // namespace com::jostrel::effect
