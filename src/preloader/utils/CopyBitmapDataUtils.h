// Draws a whole number as a row of glyph pictures cut from a strip of digit glyphs.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "flash/core/Object.h"
#include "flash/display/BitmapData.h"
#include "flash/display/DisplayObjectContainer.h"

namespace utils {

class CopyBitmapDataUtils final : public flash::Object {
public:
    // Replaces the container's content with the glyphs of value: w by h pixels each, taken
    // equalWidth apart from the strip (whose characters numStr lists in order), placed bitX
    // apart; digit 2 asks for at least two digits. A negative value shows nothing.
    void getNumberView(int32_t value, const std::shared_ptr<flash::display::DisplayObjectContainer>& parentContainer,
                       const std::shared_ptr<flash::display::BitmapData>& numBitmapData, double w = 30, double h = 36,
                       int32_t bitX = 25, int32_t equalWidth = 30, const std::u16string& numStr = u"0123456789.",
                       int32_t digit = 2);
};

}  // namespace utils
