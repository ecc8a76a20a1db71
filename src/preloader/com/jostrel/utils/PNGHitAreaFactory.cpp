#include "com/jostrel/utils/PNGHitAreaFactory.h"

#include "flash/core/Error.h"
#include "flash/core/Registration.h"
#include "flash/display/Bitmap.h"
#include "flash/display/BitmapData.h"
#include "flash/display/Sprite.h"

namespace com::jostrel::utils {

using flash::Value;

namespace {

constexpr int32_t MOVE_TO = 1;
constexpr int32_t LINE_TO = 2;

// The last column (or row) to scan: the drawn size's whole part, but not past the pixels' last.
int32_t scanLimit(double drawn, int32_t pixels) {
    if (!(drawn >= 1)) return 0;  // also NaN
    return drawn >= pixels - 1 ? pixels - 1 : static_cast<int32_t>(drawn);
}

}  // namespace

PNGHitAreaFactory::Outline PNGHitAreaFactory::outline(const flash::display::Bitmap& bm, double xOffset, double yOffset) {
    Outline result;
    const auto& pixels = bm.bitmapData();
    if (!pixels || pixels->disposed()) return result;
    // The drawn size picks the columns and rows, 1 to its whole part; a place beyond the pixels
    // reads as transparent, so the scan stops at the last column and row that the pixels have.
    const int32_t w = scanLimit(bm.width(), pixels->width());
    const int32_t h = scanLimit(bm.height(), pixels->height());
    auto opaque = [&](int32_t x, int32_t y) { return (pixels->getPixel32(x, y) >> 24) != 0; };
    std::vector<double> top, bottom;
    for (int32_t x = 1; x <= w; ++x) {
        for (int32_t y = 1; y <= h; ++y) {
            if (!opaque(x, y)) continue;
            top.insert(top.end(), {x + xOffset, y + yOffset});
            break;
        }
        for (int32_t y = h; y >= 1; --y) {
            if (!opaque(x, y)) continue;
            bottom.insert(bottom.end(), {x + xOffset, y + yOffset});
            break;
        }
    }
    // The bottom points run backwards, from the last column to the first.
    result.coordinates = std::move(top);
    for (size_t i = bottom.size(); i >= 2; i -= 2) result.coordinates.insert(result.coordinates.end(), {bottom[i - 2], bottom[i - 1]});
    const size_t points = result.coordinates.size() / 2;
    if (points > 0) {
        result.commands.assign(points, LINE_TO);
        result.commands.front() = MOVE_TO;
    }
    return result;
}

std::shared_ptr<flash::Array> PNGHitAreaFactory::getPointAroundImage(const std::shared_ptr<flash::display::Bitmap>& bm,
                                                                     double xOffset, double yOffset) {
    if (!bm) throw flash::errors::nullReference();
    const Outline path = outline(*bm, xOffset, yOffset);
    auto commands = flash::create<flash::Array>();
    for (int32_t c : path.commands) commands->push(Value(c));
    auto coordinates = flash::create<flash::Array>();
    for (double v : path.coordinates) coordinates->push(Value(v));
    return flash::Array::of({Value(commands), Value(coordinates)});
}

std::shared_ptr<flash::display::Sprite> PNGHitAreaFactory::drawHitArea(const std::shared_ptr<flash::display::Bitmap>& bm) {
    if (!bm) throw flash::errors::nullReference();
    const Outline path = outline(*bm);
    auto area = flash::create<flash::display::Sprite>();
    auto g = area->graphics();
    g->beginFill(FILL_COLOR, 1);
    g->drawPath(path.commands, path.coordinates);
    g->endFill();
    area->setX(bm->x());
    area->setY(bm->y());
    return area;
}

namespace {
using P = PNGHitAreaFactory;
const auto registration = flash::Registration<P>(u"com.jostrel.utils.PNGHitAreaFactory", u"Object", "preloader")
                              .noConstructor()
                              .staticMethod(u"drawHitArea", &P::drawHitArea)
                              .staticMethod(u"getPointAroundImage", &P::getPointAroundImage, 0.0, 0.0);
}  // namespace

}  // namespace com::jostrel::utils
