// The glow colour names and the four gradient colours each one selects.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "flash/core/Object.h"

namespace com::jostrel::effect {

class EffectColorType final : public flash::Object {
public:
    inline static const std::u16string AQUA = u"aqua";
    inline static const std::u16string BLUE = u"blue";
    inline static const std::u16string GOLD = u"gold";
    inline static const std::u16string GREEN = u"green";
    inline static const std::u16string ICE = u"ice";
    inline static const std::u16string NEON = u"neon";
    inline static const std::u16string OCEAN = u"ocean";
    inline static const std::u16string SILVER = u"silver";
    inline static const std::u16string SPARK = u"spark";
    inline static const std::u16string YELLOW = u"yellow";

    using Colors = std::array<uint32_t, 4>;
    // The colours at the glow's ratios 0, 63, 126 and 255; none for a name outside the ten.
    static const Colors* colorsOf(std::u16string_view name);
};

}  // namespace com::jostrel::effect
