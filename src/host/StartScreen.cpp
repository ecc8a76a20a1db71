/*
 * Draws the whole screen in initialize from the stage size given to the constructor and reports
 * clicks through onPlay and onLogout. Text and button sizes are multiples of one unit, so the
 * layout scales with the stage's height. The background is painted on the sprite itself, beneath
 * its children. Later changes come through setStatus, which also centres the line again.
 */
#include "host/StartScreen.h"

#include <algorithm>

#include "flash/display/Graphics.h"
#include "flash/events/MouseEvent.h"
#include "flash/text/TextFormat.h"

namespace host {

using flash::display::Sprite;
using flash::text::TextField;

namespace {
constexpr const char16_t* kSans = u"_sans";
}

std::shared_ptr<TextField> StartScreen::label(const std::u16string& text, double size, bool bold, uint32_t color) {
    auto field = flash::create<TextField>();
    field->setDefaultTextFormat(
        flash::create<flash::text::TextFormat>(flash::Value(kSans), flash::Value(size), flash::Value(color), flash::Value(bold)));
    field->setSelectable(false);
    // The field grows with its text, which gives centre and button a true width to work with.
    field->setAutoSize(u"left");
    field->setText(text);
    // A caption takes no mouse input of its own.
    field->setMouseEnabled(false);
    return field;
}

void StartScreen::centre(TextField& field, double y) {
    // Text wider than the stage starts at its left edge: 900 on a stage of 800 gives 0 and not
    // -50.
    field.setX(std::max(0.0, (width_ - field.width()) / 2));
    field.setY(y);
}

std::shared_ptr<Sprite> StartScreen::button(const std::u16string& text, double width, double height, double fontSize,
                                            uint32_t fill) {
    auto box = flash::create<Sprite>();
    auto g = box->graphics();
    g->beginFill(fill);
    // The last argument is the corner ellipse's full size, so the corner radius is a quarter of
    // the height.
    g->drawRoundRect(0, 0, width, height, height / 2);
    g->endFill();
    box->setButtonMode(true);
    box->setMouseChildren(false);
    auto caption = label(text, fontSize, true, 0xFFFFFF);
    caption->setX((width - caption->width()) / 2);
    caption->setY((height - caption->height()) / 2);
    box->addChild(caption);
    box->setX((width_ - width) / 2);
    return box;
}

void StartScreen::initialize() {
    Sprite::initialize();
    auto g = graphics();
    g->beginFill(0x101418);
    g->drawRect(0, 0, width_, height_);
    g->endFill();

    // A stage 720 high gives a unit of 30 and a title of size 90; one 240 high would give 10 and
    // is raised to 12.
    const double unit = std::max(12.0, height_ / 24);
    auto title = label(u"VANDREL", unit * 3, true, 0xF2C14E);
    centre(*title, height_ * 0.14);
    addChild(title);
    auto subtitle = label(u"O jogo roda no runtime de filmes de verdade, sem emulador.", unit * 0.9, false, 0xC8D0D8);
    centre(*subtitle, title->y() + title->height() + unit * 0.5);
    addChild(subtitle);

    status_ = label(u"", unit, false, 0xFFFFFF);
    centre(*status_, height_ * 0.45);
    addChild(status_);

    play_ = button(u"JOGAR", unit * 12, unit * 3, unit * 1.6, 0x2E8B57);
    play_->setY(height_ * 0.56);
    // The callback is read at the click, so it may be set after the screen is built.
    play_->addEventListener(flash::events::MouseEvent::CLICK, [this](flash::events::Event&) {
        if (onPlay) onPlay();
    });
    addChild(play_);

    logout_ = button(u"Sair da conta", unit * 8, unit * 2, unit, 0x5A6470);
    // The play button is three units high, which leaves one unit between the two.
    logout_->setY(play_->y() + unit * 4);
    logout_->addEventListener(flash::events::MouseEvent::CLICK, [this](flash::events::Event&) {
        if (onLogout) onLogout();
    });
    addChild(logout_);
}

void StartScreen::setStatus(const std::u16string& text) {
    // A text set before initialize has made the field is dropped.
    if (!status_) return;
    status_->setText(text);
    centre(*status_, status_->y());
}

}  // namespace host
