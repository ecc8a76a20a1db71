/*
 * Draws the dialog's pictures and close button from vector shapes. Each picture class pairs a
 * fixed size with a draw function, which LibraryPicture runs once, through a temporary shape, into
 * its own pixels. The close button stays a live clip instead, and its timeline redraws it for the
 * frame it is on. The registrations at the end file the classes under LIBRARY, so a domain bound
 * to that library can find them by name.
 */
#include "standin/art/DialogArt.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "flash/core/Registration.h"
#include "flash/display/Graphics.h"
#include "flash/display/Shape.h"
#include "flash/display/Timeline.h"
#include "flash/geom/Matrix.h"

namespace standin::art {

using flash::display::Graphics;
using flash::display::Shape;

namespace {

// The quarter turn makes the colours run from top to bottom instead of left to right. The fill is
// left open: the caller draws its shape and then ends the fill.
void verticalGradient(Graphics& g, double w, double h, uint32_t top, uint32_t bottom) {
    flash::geom::Matrix box;
    box.createGradientBox(w, h, std::numbers::pi / 2);
    g.beginGradientFill(u"linear", {top, bottom}, {1, 1}, {0, 255}, box.affine());
}

// Ten corners, 36 degrees apart, alternate between the outer and inner radius, starting straight
// up. Step 10 lands on the first corner again and closes the outline. For drawStar, step 0 is (12,
// 1.5) and step 1 is about (14.7, 8.8).
void star(Graphics& g, double cx, double cy, double outer, double inner) {
    for (int i = 0; i <= 10; ++i) {
        const double r = i % 2 ? inner : outer;
        const double a = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
        const double x = cx + r * std::cos(a), y = cy + r * std::sin(a);
        if (i == 0)
            g.moveTo(x, y);
        else
            g.lineTo(x, y);
    }
}

// The close clip's disc colour in each of its four frames.
constexpr uint32_t kCloseColors[] = {0xC0392B, 0xE8574A, 0x8E2A20, 0x8A8A8A};

class CloseTimeline : public flash::display::Timeline {
public:
    int32_t totalFrames() const override { return 4; }
    void constructFrame(flash::display::MovieClip& clip, int32_t frame) override {
        auto g = clip.graphics();
        // All frames share the clip's one graphics object, so without this the previous frame's
        // drawing would stay underneath.
        g->clear();
        g->lineStyle(2, 0xFFFFFF, 0.8);
        // Frames count from 1 and the array from 0, so frame 3 takes 0x8E2A20; the clamp keeps any
        // other frame number inside the array.
        g->beginFill(kCloseColors[std::clamp(frame, 1, 4) - 1]);
        g->drawCircle(13, 13, 12);
        g->endFill();
        g->lineStyle(3, 0xFFFFFF);
        g->moveTo(8, 8);
        g->lineTo(18, 18);
        g->moveTo(18, 8);
        g->lineTo(8, 18);
    }
};

void drawPanel(Graphics& g) {
    g.lineStyle(2, 0x8FB3E8);
    verticalGradient(g, 64, 64, 0x2E5288, 0x14233D);
    // The 2-pixel rim is centred on the outline, so an inset of 1 makes it span exactly 0 to 64
    // and nothing is cut off. The button does the same with 0.5 and a 1-pixel rim.
    g.drawRoundRect(1, 1, 62, 62, 24);
    g.endFill();
}

void drawButton(Graphics& g) {
    g.lineStyle(1, 0xC8F0BE);
    verticalGradient(g, 60, 28, 0x5DB556, 0x2C6A28);
    g.drawRoundRect(0.5, 0.5, 59, 27, 14);
    g.endFill();
}

void drawStar(Graphics& g) {
    g.lineStyle(1, 0x8A6200);
    g.beginFill(0xFFD23F);
    star(g, 12, 12.5, 11, 4.6);
    g.endFill();
}

void drawDisc(Graphics& g) {
    g.beginFill(0xF08A24);
    g.drawCircle(20, 20, 20);
    g.endFill();
}

void drawLock(Graphics& g) {
    g.lineStyle(2, 0x505050);
    // The shackle reaches down to y 11 and is drawn first, so the body, which starts at y 7,
    // covers its lower end.
    g.drawRoundRect(4, 1, 8, 10, 8);
    g.lineStyle();
    g.beginFill(0x707070);
    g.drawRoundRect(1, 7, 14, 10, 3);
    g.endFill();
}

}  // namespace

// The base class is initialized before anything is drawn into the pixels. Without a draw function
// the picture stays fully transparent.
void LibraryPicture::initialize() {
    BitmapData::initialize();
    if (!draw_) return;
    auto shape = flash::create<Shape>();
    draw_(*shape->graphics());
    drawObject(*shape);
}

PanelBack::PanelBack(int32_t, int32_t) : LibraryPicture(64, 64, drawPanel) {}
ButtonBack::ButtonBack(int32_t, int32_t) : LibraryPicture(60, 28, drawButton) {}
StarIcon::StarIcon(int32_t, int32_t) : LibraryPicture(24, 24, drawStar) {}
RoundBack::RoundBack(int32_t, int32_t) : LibraryPicture(40, 40, drawDisc) {}
LockIcon::LockIcon(int32_t, int32_t) : LibraryPicture(16, 18, drawLock) {}

void CloseBack::initialize() {
    MovieClip::initialize();
    setTimeline(std::make_shared<CloseTimeline>());
    // Keeps the clip on one frame; otherwise it would play through its four button states by
    // itself.
    stop();
}

namespace {

template <class T>
void picture(const char16_t* name) {
    flash::Registration<T>(name, u"flash.display.BitmapData", LIBRARY).template constructor<int32_t, int32_t>(0, 0);
}

const bool registered = [] {
    picture<PanelBack>(u"standin.art.PanelBack");
    picture<ButtonBack>(u"standin.art.ButtonBack");
    picture<StarIcon>(u"standin.art.StarIcon");
    picture<RoundBack>(u"standin.art.RoundBack");
    picture<LockIcon>(u"standin.art.LockIcon");
    flash::Registration<CloseBack>(u"standin.art.CloseBack", u"flash.display.MovieClip", LIBRARY);
    return true;
}();

}  // namespace

}  // namespace standin::art
