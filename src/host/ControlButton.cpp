/*
 * Draws a translucent box with a thin white outline and, when there is a label, lays a text field
 * over it. initialize builds all of it from the values the constructor stored, after the Sprite's
 * own initialization.
 */
#include "host/ControlButton.h"

#include <algorithm>

#include "flash/display/Graphics.h"
#include "flash/text/TextFormat.h"

namespace host {

using flash::Value;

double ControlButton::fittedFontSize(double requested, double boxWidth, size_t characters) {
    double size = requested;
    // Each character counts as 0.58 of the font size: ten characters in a box 100 wide allow 92 /
    // 5.8, about 15.9, so a requested 20 is lowered to that. The test keeps an empty label from
    // dividing by zero.
    if (characters > 0) size = std::min(size, FIT_WIDTH * boxWidth / (WIDTH_PER_CHAR * double(characters)));
    return std::max(MIN_FONT_SIZE, size);
}

void ControlButton::initialize() {
    Sprite::initialize();
    auto g = graphics();
    g->lineStyle(1, 0xFFFFFF, 0.35);
    g->beginFill(fill_, fillAlpha_);
    g->drawRoundRect(0, 0, width_, height_, std::min(width_, height_) / 3);
    g->endFill();
    setButtonMode(true);
    setUseHandCursor(true);
    // Taps that land on the label then count as taps on the button itself.
    setMouseChildren(false);
    // Without a label field_ stays null, and labelField returns that null.
    if (label_.empty()) return;

    field_ = flash::create<flash::text::TextField>();
    const double size = fittedFontSize(fontSize_, width_, label_.size());
    field_->setDefaultTextFormat(flash::create<flash::text::TextFormat>(
        Value(u"Roboto"), Value(size), Value(0xFFFFFF), Value(true), Value(flash::null), Value(flash::null), Value(flash::null),
        Value(flash::null), Value(u"center")));
    field_->setSelectable(false);
    field_->setMouseEnabled(false);
    field_->setText(label_);
    field_->setWidth(width_);
    // The 4 is the text field's own gutter, 2 pixels above and 2 below the text. Text taller than
    // the box starts at its top edge, and the height set below cuts off the rest.
    const double top = std::max(0.0, (height_ - field_->textHeight() - 4) / 2);
    field_->setY(top);
    field_->setHeight(std::max(0.0, height_ - top));
    addChild(field_);
}

}  // namespace host
