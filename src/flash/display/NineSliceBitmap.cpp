/*
 * Keeps an untouched copy of the source pixels apart from the bitmap on show, and builds the shown
 * bitmap from that copy each time the grid or the size changes. Because a redraw starts from the
 * source and not from the last result, repeated resizing does not degrade the picture. The size
 * setters reach redraw only while both a grid and a source exist; otherwise they fall back to the
 * plain scaling of Bitmap.
 */
#include "flash/display/NineSliceBitmap.h"

#include <algorithm>
#include <cmath>

#include "flash/core/Registration.h"
#include "flash/display/DisplayObjectContainer.h"

namespace flash::display {

NineSliceBitmap::NineSliceBitmap(std::shared_ptr<BitmapData> source, std::u16string pixelSnapping, bool smoothing)
    : Bitmap(nullptr, std::move(pixelSnapping), smoothing) {
    // A null or disposed source leaves the bitmap empty. Two separate clones are needed because
    // redraw disposes the shown bitmap, which must not take the source pixels with it.
    if (source && !source->disposed()) {
        source_ = source->clone();
        Bitmap::setBitmapData(source_->clone());
    }
}

void NineSliceBitmap::setBitmapData(const std::shared_ptr<BitmapData>& data) {
    source_ = data && !data->disposed() ? data->clone() : nullptr;
    Bitmap::setBitmapData(source_ ? source_->clone() : nullptr);
    if (grid_ && source_) redraw(width(), height());
}

// Hands out a new rectangle, so changing it has no effect on the drawing until it is assigned
// back.
std::shared_ptr<geom::Rectangle> NineSliceBitmap::scale9Grid() const {
    return grid_ ? create<geom::Rectangle>(*grid_) : nullptr;
}

void NineSliceBitmap::setScale9Grid(const std::shared_ptr<geom::Rectangle>& grid) {
    // Removing the grid keeps the pixels last drawn; later size changes scale them as a whole.
    if (!grid) {
        grid_.reset();
        return;
    }
    const geom::Rect r = grid->rect();
    if (grid_ && *grid_ == r) return;
    const double sw = source_ ? source_->width() : 0, sh = source_ ? source_->height() : 0;
    // The test is a negated conjunction so that NaN is refused as well, since it fails every
    // comparison. With a source 30 wide, x = 10 and width = 25 give a right edge of 35 and throw.
    if (!(r.x >= 0 && r.y >= 0 && r.width >= 0 && r.height >= 0 && r.right() <= sw && r.bottom() <= sh))
        throw ArgumentError(u"Error #2004: One of the parameters is invalid.", 2004);
    const double w = width(), h = height();
    grid_ = r;
    redraw(w, h);
}

void NineSliceBitmap::setWidth(double v) {
    if (!grid_ || !source_) {
        Bitmap::setWidth(v);
        return;
    }
    redraw(v, height());
}

void NineSliceBitmap::setHeight(double v) {
    if (!grid_ || !source_) {
        Bitmap::setHeight(v);
        return;
    }
    redraw(width(), v);
}

void NineSliceBitmap::redraw(double width, double height) {
    const geom::Rect g = *grid_;
    const int32_t sw = source_->width(), sh = source_->height();
    // The grid's outer strips keep their size, so their sum is the lower limit. A source 30 wide
    // with a grid 10 wide gives 20, and a request for 5 is drawn at 20. A size that is not finite
    // counts as 0 and also ends at the limit.
    const double minW = sw - g.width, minH = sh - g.height;
    const auto w = static_cast<int32_t>(std::lround(std::clamp(std::isfinite(width) ? width : 0, std::max(minW, 1.0),
                                                               static_cast<double>(BitmapData::MAX_SIDE))));
    const auto h = static_cast<int32_t>(std::lround(std::clamp(std::isfinite(height) ? height : 0, std::max(minH, 1.0),
                                                               static_cast<double>(BitmapData::MAX_SIDE))));
    if (!BitmapData::validSize(w, h)) return;
    auto out = create<BitmapData>(w, h, source_->transparent(), 0);
    cairo_t* cr = cairo_create(out->surface());
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    // Cell edges in the source and in the target. With source width 30, grid x from 10 to 20 and
    // target width 50, sx is 0, 10, 20, 30 and dx is 0, 10, 40, 50, so only the middle column
    // stretches, by 3.
    const double sx[4] = {0, g.x, g.right(), static_cast<double>(sw)};
    const double sy[4] = {0, g.y, g.bottom(), static_cast<double>(sh)};
    const double dx[4] = {0, g.x, w - (sw - g.right()), static_cast<double>(w)};
    const double dy[4] = {0, g.y, h - (sh - g.bottom()), static_cast<double>(h)};
    source_->pixels();  // flush pending drawing
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            const double cw = sx[col + 1] - sx[col], ch = sy[row + 1] - sy[row];
            const double tw = dx[col + 1] - dx[col], th = dy[row + 1] - dy[row];
            // Empty cells occur when the grid touches an edge or the target is at its minimum;
            // skipping them also avoids dividing by zero in the scale below.
            if (cw <= 0 || ch <= 0 || tw <= 0 || th <= 0) continue;
            cairo_surface_t* cell = cairo_surface_create_for_rectangle(source_->surface(), sx[col], sy[row], cw, ch);
            cairo_save(cr);
            cairo_rectangle(cr, dx[col], dy[row], tw, th);
            cairo_clip(cr);
            cairo_translate(cr, dx[col], dy[row]);
            cairo_scale(cr, tw / cw, th / ch);
            cairo_set_source_surface(cr, cell, 0, 0);
            // Padding repeats the cell's own border pixels, so bilinear filtering does not fade to
            // transparent at the seams.
            cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
            cairo_pattern_set_filter(cairo_get_source(cr), smoothing() ? CAIRO_FILTER_BILINEAR : CAIRO_FILTER_NEAREST);
            cairo_paint(cr);
            cairo_restore(cr);
            cairo_surface_destroy(cell);
        }
    cairo_destroy(cr);
    out->markDirty();
    // The base setter is called here because the override would take this scaled result for a new
    // source.
    if (auto old = bitmapData(); old && old != source_) old->dispose();
    Bitmap::setBitmapData(out);
    // The requested size is now in the pixels themselves, so the scale returns to 1, keeping only
    // its sign for a mirrored bitmap.
    setScaleX(scaleX() < 0 ? -1 : 1);
    setScaleY(scaleY() < 0 ? -1 : 1);
}

void NineSliceBitmap::dispose() {
    if (source_) source_->dispose();
    if (auto shown = bitmapData()) shown->dispose();
    source_.reset();
    Bitmap::setBitmapData(nullptr);
    if (auto p = parentObject()) p->removeChild(sharedAs<DisplayObject>());
}

namespace {
const auto registration =
    Registration<NineSliceBitmap>(u"flash.display.NineSliceBitmap", u"flash.display.Bitmap")
        .constructor<std::shared_ptr<BitmapData>, std::u16string, bool>(std::shared_ptr<BitmapData>(),
                                                                       std::u16string(u"auto"), false)
        .accessor(u"scale9Grid", &NineSliceBitmap::scale9Grid, &NineSliceBitmap::setScale9Grid)
        .method(u"dispose", &NineSliceBitmap::dispose);
}  // namespace

}  // namespace flash::display
