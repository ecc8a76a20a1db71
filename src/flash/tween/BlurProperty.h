// The blur pair that tweens animate like any other property: "blurX" and "blurY" of a display object
// are the amounts of the first blur among its filters, 0 where it has none; a blur whose amounts are
// both back at 0 leaves the filters, so that an unblurred object is drawn uncached again.
#pragma once
#include <string_view>

#include "flash/core/Object.h"

namespace flash::tween {

class BlurProperty {
public:
    BlurProperty() = delete;

    // Whether the name is one of the pair on this target (display objects only).
    static bool handles(const Object& target, std::u16string_view name);
    static double read(const Object& target, std::u16string_view name);
    static void write(Object& target, std::u16string_view name, double value);
};

}  // namespace flash::tween
