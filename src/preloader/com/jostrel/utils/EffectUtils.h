// The drawing operations that the effects share: a gradient glow by colour name, brightening, a
// snapshot into a bitmap and degrees to radians.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "flash/core/Object.h"

namespace flash::display {
class Bitmap;
class DisplayObject;
}  // namespace flash::display

namespace com::jostrel::utils {

class EffectUtils final : public flash::Object {
public:
    // The target's filters become one outer gradient glow in the four colours of the name.
    static void imageGlower(const std::shared_ptr<flash::display::DisplayObject>& target, double glow_intensity,
                            double glow_blur, int32_t glow_quality, const std::u16string& glow_color_name);
    // Colour channels multiplied by 1 + intensity / 100 and raised by intensity; alpha untouched.
    static void imageShiner(const std::shared_ptr<flash::display::DisplayObject>& target, double shine_intensity);
    // A smoothed bitmap of the object on pixels filled with the colour, placed at the object's bounds.
    static std::shared_ptr<flash::display::Bitmap> creatMcToBitmap(const std::shared_ptr<flash::display::DisplayObject>& obj,
                                                                   uint32_t color);
    static double toRadian(double degree);
};

}  // namespace com::jostrel::utils
