/*
 * Shows a short message over the game with one text field that is made once and reused. show
 * places it and sets a deadline on the player's clock; onFrame must run regularly to hide it.
 */
#include "host/HintLine.h"

#include "flash/core/Player.h"
#include "flash/display/Stage.h"
#include "flash/text/TextFormat.h"

namespace host {

using flash::Value;

void HintLine::show(flash::display::DisplayObjectContainer& layer, const std::u16string& message) {
    if (!field_) {
        field_ = flash::create<flash::text::TextField>();
        field_->setDefaultTextFormat(
            flash::create<flash::text::TextFormat>(Value(u"_sans"), Value(18), Value(0xFFFFFF), Value(true)));
        field_->setBackground(true);
        field_->setBackgroundColor(0x000000);
        field_->setSelectable(false);
        field_->setMouseEnabled(false);
        field_->setAutoSize(u"left");
    }
    if (field_->parent() != &layer) layer.addChild(field_);
    // The text comes before the placing, because the automatic size changes the width: 200 wide on
    // an 800 stage gives x = 300.
    field_->setText(u" " + message + u" ");
    if (auto* stage = layer.stage()) {
        field_->setX((stage->stageWidth() - field_->width()) / 2);
        field_->setY(stage->stageHeight() - BOTTOM_OFFSET);
    }
    field_->setVisible(true);
    // A new hint restarts the time: shown at 5000, it stays until 7000.
    until_ = flash::Player::current().timeMs() + SHOW_MS;
}

void HintLine::onFrame() {
    if (!field_ || !field_->visible()) return;
    if (flash::Player::current().timeMs() >= until_) field_->setVisible(false);
}

}  // namespace host
