/*
 * Lays out a modal dialog as a small display tree and renders it over a bitmap. Showing a dialog
 * only stores its content and marks the layout stale; drawing, tapping and asking for the item
 * boxes then lay it out for the size they are given. One layout yields both the picture and the
 * boxes, so taps match what is drawn as long as both use the same size. A new dialog replaces an
 * open one without answering it.
 */
#include "standin/desktop/DialogOverlay.h"

#include <algorithm>

#include "flash/display/Graphics.h"
#include "flash/render/Renderer.h"
#include "flash/text/TextField.h"
#include "flash/text/TextFormat.h"

namespace standin {

using flash::Value;
using flash::display::Sprite;
using flash::geom::Rect;
using flash::text::TextField;

namespace {

std::shared_ptr<TextField> label(const std::u16string& text, double size, bool bold, uint32_t color, double width,
                                 bool wrap) {
    auto field = flash::create<TextField>();
    field->setDefaultTextFormat(
        flash::create<flash::text::TextFormat>(Value(u"_sans"), Value(size), Value(color), Value(bold)));
    field->setSelectable(false);
    field->setMultiline(wrap);
    field->setWordWrap(wrap);
    field->setWidth(width);
    field->setText(text);
    return field;
}

}  // namespace

void DialogOverlay::showList(const std::u16string& title, const std::vector<std::u16string>& items, Answer answer) {
    kind_ = Kind::List;
    title_ = title;
    items_ = items;
    text_.clear();
    answer_ = std::move(answer);
    // No real size equals -1, so the next layout() rebuilds even if the screen's size is
    // unchanged.
    laidW_ = laidH_ = -1;
}

void DialogOverlay::showText(const std::u16string& title, const std::u16string& text) {
    kind_ = Kind::Text;
    title_ = title;
    items_.clear();
    text_ = text;
    answer_ = nullptr;
    laidW_ = laidH_ = -1;
}

void DialogOverlay::dismiss() {
    kind_ = Kind::None;
    answer_ = nullptr;
    root_.reset();
    boxes_.clear();
}

void DialogOverlay::layout(int32_t width, int32_t height) {
    // Only the size is compared, so code that changes the content must also reset the laid size,
    // or the old panel stays.
    if (width == laidW_ && height == laidH_ && root_) return;
    laidW_ = width, laidH_ = height;
    root_ = flash::create<Sprite>();
    boxes_.clear();
    auto dim = root_->graphics();
    dim->beginFill(0x000000, 0.55);
    dim->drawRect(0, 0, width, height);
    dim->endFill();

    // Sized like a phone's dialog: rows of about a fourteenth of the screen, fewer pixels when
    // many items must fit.
    const double margin = std::max(8.0, height * 0.03);
    const double panelW = std::min(width - 2 * margin, std::max(width * 0.6, 320.0));
    double row = std::max(24.0, height / 14.0);
    const double titleH = row * 1.2;
    const double room = height - 2 * margin - titleH - margin;
    // On a 1280 by 720 screen the margin is 21.6, a row 51.4 and the title 61.7, which leaves
    // 593.5 for the items. Twenty of them shrink the row to about 29.7, and the font with it; the
    // title's height was taken before and stays.
    if (kind_ == Kind::List && !items_.empty()) row = std::min(row, room / double(items_.size()));
    const double font = std::max(9.0, row * 0.42);

    auto title = label(title_, font * 1.1, true, 0x202020, panelW - 2 * margin, false);
    std::shared_ptr<TextField> body;
    double bodyH = 0;
    if (kind_ == Kind::List) {
        bodyH = row * double(items_.size());
    } else {
        body = label(text_, font * 0.8, false, 0x303030, panelW - 2 * margin, true);
        // The height is known only once the label has its width and text and has wrapped. Text
        // taller than the room is cut off at the field's edge.
        bodyH = std::min(body->textHeight() + 8, room);
        body->setHeight(bodyH);
    }
    const double panelH = titleH + bodyH + margin;
    // Centred, but the top stays at least one margin below the screen's edge.
    panel_ = {(width - panelW) / 2, std::max(margin, (height - panelH) / 2), panelW, panelH};

    auto panel = flash::create<Sprite>();
    panel->setX(panel_.x);
    panel->setY(panel_.y);
    auto g = panel->graphics();
    g->beginFill(0xF4F4F4);
    g->drawRoundRect(0, 0, panelW, panelH, margin);
    g->endFill();
    title->setX(margin);
    title->setY((titleH - title->textHeight()) / 2);
    panel->addChild(title);
    if (body) {
        body->setX(margin);
        body->setY(titleH);
        panel->addChild(body);
    }
    for (size_t i = 0; i < items_.size(); ++i) {
        const double y = titleH + row * double(i);
        g->lineStyle(1, 0xD0D0D0);
        g->moveTo(margin / 2, y);
        g->lineTo(panelW - margin / 2, y);
        auto item = label(items_[i], font, false, 0x101010, panelW - 2 * margin, false);
        item->setX(margin);
        item->setY(y + (row - item->textHeight()) / 2 - 2);
        panel->addChild(item);
        // The rows are drawn relative to the panel, while taps arrive in screen pixels, so the
        // panel's place is added. The box's index is the item's index.
        boxes_.push_back({panel_.x, panel_.y + y, panelW, row});
    }
    root_->addChild(panel);
}

const std::vector<Rect>& DialogOverlay::itemBoxes(int32_t screenWidth, int32_t screenHeight) {
    if (open()) layout(screenWidth, screenHeight);
    return boxes_;
}

void DialogOverlay::drawOnto(flash::display::BitmapData& screen) {
    if (!open()) return;
    layout(screen.width(), screen.height());
    flash::render::Renderer::drawObject(screen, *root_, {}, {}, nullptr, true);
}

bool DialogOverlay::tap(double x, double y, int32_t screenWidth, int32_t screenHeight) {
    if (!open()) return false;
    layout(screenWidth, screenHeight);
    if (kind_ == Kind::Text) {
        dismiss();
        return true;
    }
    for (size_t i = 0; i < boxes_.size(); ++i) {
        if (!boxes_[i].contains(x, y)) continue;
        // Moved out first because dismiss() clears it. The dialog is closed by the time the answer
        // runs, so the answer may open another one without having it closed again here.
        Answer answer = std::move(answer_);
        dismiss();
        if (answer) answer(static_cast<int>(i));
        return true;
    }
    // A tap on the panel outside the items, such as on the title, is taken but leaves the dialog
    // open.
    if (!panel_.contains(x, y)) dismiss();
    return true;
}

}  // namespace standin
