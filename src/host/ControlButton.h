// A button of the host's overlay controls: a box with curved corners that takes taps as a whole
// and shows a pointing hand, with an optional bold label centred across it and clipped to it.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "flash/display/Sprite.h"
#include "flash/text/TextField.h"

namespace host {

class ControlButton : public flash::display::Sprite {
public:
    static constexpr double MIN_FONT_SIZE = 9;
    static constexpr double FIT_WIDTH = 0.92;  // of the box, for the label
    static constexpr double WIDTH_PER_CHAR = 0.58;  // of the font size, per character

    ControlButton(std::u16string label, double width, double height, double fontSize, uint32_t fill = 0x202830,
                  double fillAlpha = 0.85)
        : label_(std::move(label)), width_(width), height_(height), fontSize_(fontSize), fill_(fill),
          fillAlpha_(fillAlpha) {}

    // The requested size lowered so that the label fits the box's width, and never below 9.
    static double fittedFontSize(double requested, double boxWidth, size_t characters);

    double boxWidth() const { return width_; }
    double boxHeight() const { return height_; }
    const std::shared_ptr<flash::text::TextField>& labelField() const { return field_; }

protected:
    void initialize() override;

private:
    std::u16string label_;
    double width_, height_, fontSize_;
    uint32_t fill_;
    double fillAlpha_;
    std::shared_ptr<flash::text::TextField> field_;
};

}  // namespace host
