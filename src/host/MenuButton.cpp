/*
 * Two routes lead to place(): the stage's resize event and a per-frame comparison with the size
 * last placed for. A click only calls onTap, if one is set.
 */
#include "host/MenuButton.h"

#include <algorithm>
#include <cmath>

#include "flash/events/MouseEvent.h"

namespace host {

using flash::events::Event;

void MenuButton::initialize() {
    ControlButton::initialize();
    setAlpha(0.7);
    addEventListener(flash::events::MouseEvent::CLICK, this, &MenuButton::onClick);
    addEventListener(Event::ENTER_FRAME, this, &MenuButton::onFrame);
    if (auto stage = stage_.lock()) stage->addEventListener(Event::RESIZE, this, &MenuButton::onStageResize);
    place();
}

void MenuButton::place() {
    auto stage = stage_.lock();
    if (!stage) return;
    placedW_ = stage->stageWidth();
    placedH_ = stage->stageHeight();
    // Up to a stage height of 720 the scale stays 1; at 1080 it is 81 / 54 = 1.5, and y becomes
    // 454.
    const double scale = std::max(SIZE, SIZE_PER_HEIGHT * placedH_) / SIZE;
    setScaleX(scale);
    setScaleY(scale);
    setX(LEFT);
    setY(std::round(TOP * placedH_));
}

void MenuButton::onStageResize(Event&) { place(); }

void MenuButton::onFrame(Event&) {
    auto stage = stage_.lock();
    if (stage && (stage->stageWidth() != placedW_ || stage->stageHeight() != placedH_)) place();
}

void MenuButton::onClick(Event&) {
    if (onTap) onTap();
}

}  // namespace host
