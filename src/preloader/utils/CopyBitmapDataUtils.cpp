/*
 * Shows a number as a row of pictures, each cut from one strip that holds the glyphs side by side.
 * The position of a character in `numStr` tells which cell of the strip to cut.
 */
#include "utils/CopyBitmapDataUtils.h"

#include "flash/core/Error.h"
#include "flash/core/NumberText.h"
#include "flash/core/Registration.h"
#include "flash/display/Bitmap.h"
#include "flash/display/Sprite.h"
#include "flash/geom/Point.h"
#include "flash/geom/Rectangle.h"

namespace utils {

void CopyBitmapDataUtils::getNumberView(int32_t value,
                                        const std::shared_ptr<flash::display::DisplayObjectContainer>& parentContainer,
                                        const std::shared_ptr<flash::display::BitmapData>& numBitmapData, double w,
                                        double h, int32_t bitX, int32_t equalWidth, const std::u16string& numStr,
                                        int32_t digit) {
    if (!parentContainer) throw flash::errors::nullParameter(u"parentContainer");
    // Clears the previous number, and anything else the container holds.
    parentContainer->removeChildren();
    std::u16string digits = flash::numberToString(value);
    // Pads to two places: 7 becomes "07", while 12 stays as it is.
    if (digit == 2 && value < 10) digits = u"0" + digits;

    auto row = flash::create<flash::display::Sprite>();
    const auto origin = flash::create<flash::geom::Point>(0, 0);
    for (size_t i = 0; i < digits.size(); ++i) {
        const size_t at = numStr.find(digits[i]);
        // A character missing from `numStr` gives -1 and so a cut left of the strip, which copies
        // nothing as long as `w` is not larger than `equalWidth`.
        const double k = at == std::u16string::npos ? -1 : static_cast<double>(at);
        auto glyph = flash::create<flash::display::BitmapData>(static_cast<int32_t>(w), static_cast<int32_t>(h), true, 0);
        if (numBitmapData) {
            // With cells 30 wide, "7" at position 7 of "0123456789." is cut from x = 210.
            const auto cut = flash::create<flash::geom::Rectangle>(k * equalWidth, 0, w, h);
            glyph->copyPixels(numBitmapData, cut, origin, nullptr, nullptr, true);
        }
        auto picture = flash::create<flash::display::Bitmap>(glyph);
        // `bitX` is the step between glyphs, apart from their width: with the registered 25 and
        // 30, neighbours overlap by 5 pixels.
        picture->setX(static_cast<double>(i) * bitX);
        row->addChild(picture);
    }
    parentContainer->addChild(row);
    // A negative value ends with an empty container.
    if (value < 0) parentContainer->removeChildren();
}

namespace {

const auto registration =
    flash::Registration<CopyBitmapDataUtils>(u"utils.CopyBitmapDataUtils", u"Object", "preloader")
        .method(u"getNumberView", &CopyBitmapDataUtils::getNumberView, 30.0, 36.0, 25, 30,
                std::u16string(u"0123456789."), 2);

}  // namespace
}  // namespace utils
