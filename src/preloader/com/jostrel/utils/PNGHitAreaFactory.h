// Builds a hit area from the outline of a bitmap's opaque pixels: one top and one bottom point per
// column, joined into a filled polygon.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "flash/core/Array.h"
#include "flash/core/Object.h"

namespace flash::display {
class Bitmap;
class Sprite;
}  // namespace flash::display

namespace com::jostrel::utils {

class PNGHitAreaFactory final : public flash::Object {
public:
    static constexpr uint32_t FILL_COLOR = 0xFF0000;

    struct Outline {
        std::vector<int32_t> commands;  // 1 move to, then 2 line to
        std::vector<double> coordinates;  // x, y pairs
    };

    // A container at the bitmap's position whose drawing is the outline polygon, filled red.
    static std::shared_ptr<flash::display::Sprite> drawHitArea(const std::shared_ptr<flash::display::Bitmap>& bm);
    // [commands, coordinates], new lists at every call; the offsets move every point.
    static std::shared_ptr<flash::Array> getPointAroundImage(const std::shared_ptr<flash::display::Bitmap>& bm,
                                                             double xOffset = 0, double yOffset = 0);
    static Outline outline(const flash::display::Bitmap& bm, double xOffset = 0, double yOffset = 0);
};

}  // namespace com::jostrel::utils
