/*
 * Builds the caption field and places it; centre measures the current text, so it belongs after
 * the text is set.
 */
#include "preloader/TipText.h"

#include "flash/text/TextFormat.h"

namespace preloader {

std::shared_ptr<flash::text::TextField> TipText::make() {
    using flash::Value;
    auto format = flash::create<flash::text::TextFormat>(Value(u"Arial"), Value(18), Value(0xFFFFFF), Value(true));
    format->align = u"center";
    auto field = flash::create<flash::text::TextField>();
    field->setDefaultTextFormat(format);
    field->setAutoSize(u"center");
    field->setMouseEnabled(false);
    field->setWidth(1000);
    return field;
}

void TipText::centre(flash::text::TextField& field, const flash::display::Stage& stage) {
    const double room = stage.stageWidth() - 2 * MARGIN;
    // Turned off first so that textWidth measures the unwrapped line, even after an earlier call
    // wrapped it.
    field.setWordWrap(false);
    // The 4 covers the field's 2-pixel gutters: on an 800-wide stage the room is 640, so text
    // wider than 636 wraps.
    if (room > 0 && field.textWidth() + 4 > room) {
        field.setWordWrap(true);
        field.setWidth(room);
    }
    field.setX((stage.stageWidth() - field.width()) / 2);
    field.setY((stage.stageHeight() - field.height()) / 2);
}

}  // namespace preloader
