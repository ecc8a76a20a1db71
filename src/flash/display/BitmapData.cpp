/*
 * Keeps pixels in a Cairo ARGB32 surface, where colour is stored premultiplied by alpha, while
 * script reads and writes plain 0xAARRGGBB values. Direct access goes through pixels(), which
 * rejects a disposed bitmap and flushes Cairo; after writing, markDirty() gives the bitmap a new
 * version and makes its viewers redraw. Drawing of objects and bitmaps is handed to the Renderer,
 * while fills, copies, searches and colour changes work on the pixels here. Opaque bitmaps use the
 * same format, with alpha forced to 255 when pixels are read or set.
 */
#include "flash/display/BitmapData.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "flash/core/Registration.h"
#include "flash/display/DisplayObject.h"
#include "flash/filters/BitmapFilter.h"
#include "flash/render/Renderer.h"

namespace flash::display {
namespace {

// One counter serves all bitmaps, which is what keeps versions distinct between them.
uint64_t versionCounter = 0;

ArgumentError invalid() {
    return ArgumentError(u"Error #2015: Invalid BitmapData.", 2015);
}

// Rounds down, so -0.5 becomes -1, and turns NaN into 0. The limit of a billion keeps the cast
// defined for infinite or huge values, and leaves room to add or subtract two results within
// int32_t.
int32_t cut(double v) {
    if (!(v == v)) return 0;
    return static_cast<int32_t>(std::clamp(std::floor(v), -1e9, 1e9));
}

// A rectangle in whole pixels, clipped to 0..w x 0..h.
struct PixelRect {
    int32_t x0, y0, x1, y1;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};

// The far edge is cut from the sum, not from the width alone: x = 0.5 with width 1.5 covers
// columns 0 and 1. A rectangle wholly outside comes out with its edges crossed, which empty()
// reports.
PixelRect clipped(const geom::Rect& r, int32_t w, int32_t h) {
    return {std::max(0, cut(r.x)), std::max(0, cut(r.y)), std::min(w, cut(r.x + r.width)),
            std::min(h, cut(r.y + r.height))};
}

// Scales all four channels by k/255, because in a premultiplied pixel the colours must shrink
// along with the alpha. A channel of 200 with k = 128 gives (25600 + 127) / 255 = 100.
uint32_t scalePixel(uint32_t p, uint32_t k) {
    if (k == 255) return p;
    auto ch = [&](int s) { return ((((p >> s) & 0xFF) * k + 127) / 255) << s; };
    return ch(24) | ch(16) | ch(8) | ch(0);
}

// Lays one premultiplied pixel over another: source plus the destination scaled by 255 minus the
// source alpha. Half-transparent red 0x80800000 over opaque white has inv = 127, which gives
// 0xFFFF7F7F. The cap at 255 stops a colour larger than its alpha from carrying into the next
// channel.
uint32_t over(uint32_t src, uint32_t dst) {
    const uint32_t inv = 255 - (src >> 24);
    uint32_t out = 0;
    for (int s = 0; s < 32; s += 8) {
        const uint32_t v = ((src >> s) & 0xFF) + (((dst >> s) & 0xFF) * inv + 127) / 255;
        out |= std::min(v, 255u) << s;
    }
    return out;
}

}  // namespace

// Both limits matter: 4096 x 4096 passes the side limit but has 16777216 pixels, one too many.
bool BitmapData::validSize(int64_t width, int64_t height) {
    return width > 0 && height > 0 && width <= MAX_SIDE && height <= MAX_SIDE && width * height <= MAX_PIXELS;
}

BitmapData::BitmapData(int32_t width, int32_t height, bool transparent, uint32_t fillColor)
    : transparent_(transparent), version_(++versionCounter) {
    if (!validSize(width, height)) throw invalid();
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
        // The destructor does not run when the constructor throws, so the failed surface is
        // released here.
        cairo_surface_destroy(surface_);
        surface_ = nullptr;
        throw invalid();
    }
    fillRect(geom::Rect{0, 0, static_cast<double>(width), static_cast<double>(height)}, fillColor);
}

BitmapData::~BitmapData() {
    if (surface_) cairo_surface_destroy(surface_);
}

std::shared_ptr<BitmapData> BitmapData::fromPixels(int32_t width, int32_t height, bool transparent,
                                                   const uint32_t* argb) {
    auto bd = create<BitmapData>(width, height, transparent, 0);
    const render::PixelView v = bd->pixels();
    for (int32_t y = 0; y < height; ++y) {
        uint32_t* row = v.row(y);
        for (int32_t x = 0; x < width; ++x) {
            // Input rows are packed without gaps, so argb must hold width * height values, whereas
            // a surface row may be longer than the width and is found through the view.
            const uint32_t p = argb[static_cast<size_t>(y) * width + x];
            row[x] = transparent ? render::premultiply(p) : (p | 0xFF000000);
        }
    }
    bd->markDirty();
    return bd;
}

// A null surface is the mark of a disposed bitmap.
void BitmapData::check() const {
    if (!surface_) throw invalid();
}

int32_t BitmapData::width() const {
    check();
    return cairo_image_surface_get_width(surface_);
}

int32_t BitmapData::height() const {
    check();
    return cairo_image_surface_get_height(surface_);
}

bool BitmapData::transparent() const {
    check();
    return transparent_;
}

// Each call builds a new rectangle, so changing the result does not affect the bitmap.
std::shared_ptr<geom::Rectangle> BitmapData::rect() const {
    return create<geom::Rectangle>(0, 0, width(), height());
}

render::PixelView BitmapData::pixels() const {
    check();
    // Drawing that Cairo still holds back must reach memory before the pixels are touched
    // directly. The returned view points into the surface and is invalid after dispose(). Cairo
    // gives the stride in bytes, and dividing by 4 turns it into pixels.
    cairo_surface_flush(surface_);
    return {reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface_)), cairo_image_surface_get_width(surface_),
            cairo_image_surface_get_height(surface_), cairo_image_surface_get_stride(surface_) / 4};
}

void BitmapData::markDirty() const {
    if (surface_) cairo_surface_mark_dirty(surface_);
    changed();
}

// Const, like its callers, because the version and the viewer list are mutable bookkeeping. The
// loop walks the live list, so renderChanged must not add or remove viewers of this bitmap.
void BitmapData::changed() const {
    version_ = ++versionCounter;
    for (DisplayObject* v : viewers_) v->renderChanged(render::RenderRecord::Content);
}

// The pointer is not owned: a viewer has to remove itself before it is destroyed, as Bitmap does
// in its destructor.
void BitmapData::addViewer(DisplayObject* viewer) const {
    viewers_.push_back(viewer);
}

void BitmapData::removeViewer(DisplayObject* viewer) const {
    // Removes a single entry, to match one addViewer call; an unknown viewer is ignored.
    if (auto it = std::find(viewers_.begin(), viewers_.end(), viewer); it != viewers_.end()) viewers_.erase(it);
}

// Makes no range check, so callers must test x and y first.
uint32_t* BitmapData::at(int32_t x, int32_t y) const {
    return pixels().row(y) + x;
}

uint32_t BitmapData::getPixel(int32_t x, int32_t y) const {
    return getPixel32(x, y) & 0xFFFFFF;
}

uint32_t BitmapData::getPixel32(int32_t x, int32_t y) const {
    if (x < 0 || y < 0 || x >= width() || y >= height()) return 0;
    const uint32_t p = *at(x, y);
    // Premultiplied storage rounds the colours to 8 bits, so at low alpha a colour can come back
    // slightly different from the one that was set.
    return transparent_ ? render::unpremultiply(p) : (p | 0xFF000000);
}

void BitmapData::setPixel(int32_t x, int32_t y, uint32_t rgb) {
    if (x < 0 || y < 0 || x >= width() || y >= height()) return;
    uint32_t* p = at(x, y);
    // The pixel keeps its alpha, so setting a colour on a fully transparent pixel stores 0 and the
    // colour is lost.
    const uint32_t alpha = transparent_ ? (*p >> 24) : 0xFF;
    *p = render::premultiply(alpha << 24 | (rgb & 0xFFFFFF));
    markDirty();
}

void BitmapData::setPixel32(int32_t x, int32_t y, uint32_t argb) {
    if (x < 0 || y < 0 || x >= width() || y >= height()) return;
    *at(x, y) = transparent_ ? render::premultiply(argb) : (argb | 0xFF000000);
    markDirty();
}

void BitmapData::fillRect(const std::shared_ptr<geom::Rectangle>& rect, uint32_t argb) {
    if (!rect) throw errors::nullParameter(u"rect");
    fillRect(rect->rect(), argb);
}

void BitmapData::fillRect(const geom::Rect& r, uint32_t argb) {
    const render::PixelView v = pixels();
    const PixelRect pr = clipped(r, v.width, v.height);
    // Nothing was changed, so viewers are not made to redraw.
    if (pr.empty()) return;
    // The fill replaces pixels and does not blend: 0 clears a transparent bitmap and turns an
    // opaque one black.
    const uint32_t value = transparent_ ? render::premultiply(argb) : (argb | 0xFF000000);
    for (int32_t y = pr.y0; y < pr.y1; ++y) std::fill(v.row(y) + pr.x0, v.row(y) + pr.x1, value);
    markDirty();
}

void BitmapData::copyPixels(const std::shared_ptr<BitmapData>& source, const std::shared_ptr<geom::Rectangle>& sourceRect,
                            const std::shared_ptr<geom::Point>& destPoint,
                            const std::shared_ptr<BitmapData>& alphaBitmapData,
                            const std::shared_ptr<geom::Point>& alphaPoint, bool mergeAlpha) {
    if (!source) throw errors::nullParameter(u"sourceBitmapData");
    if (!sourceRect) throw errors::nullParameter(u"sourceRect");
    if (!destPoint) throw errors::nullParameter(u"destPoint");
    const render::PixelView src = source->pixels(), dst = pixels();
    const int32_t rx = cut(sourceRect->x), ry = cut(sourceRect->y);
    int32_t sx0 = rx, sy0 = ry, sx1 = cut(sourceRect->x + sourceRect->width), sy1 = cut(sourceRect->y + sourceRect->height);
    // The offset from source to destination coordinates; from here on the area is kept in source
    // coordinates only.
    const int32_t dx = cut(destPoint->x) - rx, dy = cut(destPoint->y) - ry;
    // Clips against both bitmaps at once. With a source x of 0, a width of 10 and a destination x
    // of -3, dx is -3 and copying starts at source column 3, which lands on column 0. With
    // destination x 95 in a bitmap 100 wide, sx1 becomes 5.
    sx0 = std::max({sx0, 0, -dx});
    sy0 = std::max({sy0, 0, -dy});
    sx1 = std::min({sx1, src.width, dst.width - dx});
    sy1 = std::min({sy1, src.height, dst.height - dy});
    if (sx1 <= sx0 || sy1 <= sy0) return;
    render::PixelView alpha;
    int32_t ax = 0, ay = 0;
    if (alphaBitmapData) {
        alpha = alphaBitmapData->pixels();
        if (alphaPoint) ax = cut(alphaPoint->x), ay = cut(alphaPoint->y);
    }
    // Copy through a buffer so that a bitmap can copy onto itself.
    const int32_t w = sx1 - sx0;
    std::vector<uint32_t> line(static_cast<size_t>(w));
    // When a bitmap is copied downwards onto itself, rows go from the bottom up. From the top with
    // dy = 1, row 0 would overwrite row 1 before row 1 was read. The line buffer covers overlap
    // within a row.
    auto rowOrder = [&](int32_t i) { return dy > 0 && source.get() == this ? sy1 - 1 - i : sy0 + i; };
    for (int32_t i = 0; i < sy1 - sy0; ++i) {
        const int32_t y = rowOrder(i);
        std::copy(src.row(y) + sx0, src.row(y) + sx1, line.begin());
        uint32_t* out = dst.row(y + dy) + sx0 + dx;
        for (int32_t k = 0; k < w; ++k) {
            uint32_t s = source->transparent_ ? line[static_cast<size_t>(k)] : (line[static_cast<size_t>(k)] | 0xFF000000);
            if (alpha.data) {
                // The mask is aligned with the corner of the requested rectangle, not the clipped
                // one, so clipping does not shift it. Source pixels that fall outside the mask get
                // alpha 0.
                const int32_t px = ax + (sx0 + k - rx), py = ay + (y - ry);
                const uint32_t a = (px >= 0 && py >= 0 && px < alpha.width && py < alpha.height) ? alpha.row(py)[px] >> 24 : 0;
                s = scalePixel(s, a);
            }
            if (!transparent_) {
                // An opaque target has no alpha to store. Without merging, the source's full
                // colour is recovered and its alpha dropped, so 0x80800000 becomes 0xFFFF0000.
                out[k] = mergeAlpha ? (over(s, out[k]) | 0xFF000000) : (render::unpremultiply(s) | 0xFF000000);
            } else {
                out[k] = mergeAlpha ? over(s, out[k]) : s;
            }
        }
    }
    markDirty();
}

void BitmapData::draw(const std::shared_ptr<Object>& source, const std::shared_ptr<geom::Matrix>& matrix,
                      const std::shared_ptr<geom::ColorTransform>& colorTransform, const Value&,
                      const std::shared_ptr<geom::Rectangle>& clipRect, bool smoothing) {
    if (!source) throw errors::nullParameter(u"source");
    check();
    const geom::Affine m = matrix ? matrix->affine() : geom::Affine{};
    const geom::ColorAdjust c = colorTransform ? colorTransform->adjust() : geom::ColorAdjust{};
    geom::Rect clip;
    if (clipRect) clip = clipRect->rect();
    if (auto* object = dynamic_cast<DisplayObject*>(source.get())) {
        drawObject(*object, m, c, clipRect ? &clip : nullptr, smoothing);
        return;
    }
    auto* bitmap = dynamic_cast<BitmapData*>(source.get());
    // Only display objects and bitmaps can be drawn; any other object ends here.
    if (!bitmap) throw TypeError(u"Error #1034: Type Coercion failed: cannot convert source to IBitmapDrawable.", 1034);
    // Drawing a bitmap onto itself reads from a copy: Cairo cannot read and write one surface at once.
    const auto copy = bitmap == this ? clone() : nullptr;
    render::Renderer::drawBitmap(*this, copy ? *copy : *bitmap, m, c, clipRect ? &clip : nullptr, smoothing);
    markDirty();
}

void BitmapData::drawObject(DisplayObject& source, const geom::Affine& matrix, const geom::ColorAdjust& color,
                            const geom::Rect* clip, bool smoothing) {
    // Repeated here because callers can reach this method without going through draw.
    check();
    render::Renderer::drawObject(*this, source, matrix, color, clip, smoothing);
    markDirty();
}

geom::Rect BitmapData::colorBounds(uint32_t mask, uint32_t color, bool findColor) const {
    const render::PixelView v = pixels();
    // The bounds start inside out, so the first match sets all four, and maxX still at -1 means
    // that nothing matched.
    int32_t minX = v.width, minY = v.height, maxX = -1, maxY = -1;
    // Alpha is the same in premultiplied and plain form, so a mask of alpha alone can skip the
    // conversion of each pixel.
    const bool alphaOnly = mask == 0xFF000000;
    for (int32_t y = 0; y < v.height; ++y) {
        const uint32_t* row = v.row(y);
        for (int32_t x = 0; x < v.width; ++x) {
            uint32_t p = row[x];
            if (!transparent_) p |= 0xFF000000;
            else if (!alphaOnly) p = render::unpremultiply(p);
            // Mask 0xFF000000 with color 0 and findColor false finds the bounds of everything not
            // fully transparent. Bits of color outside the mask make equality impossible.
            if (((p & mask) == color) != findColor) continue;
            minX = std::min(minX, x), maxX = std::max(maxX, x);
            minY = std::min(minY, y), maxY = std::max(maxY, y);
        }
    }
    if (maxX < 0) return {};
    // The maxima are inclusive, hence the + 1: columns 3 to 5 give a width of 3.
    return {static_cast<double>(minX), static_cast<double>(minY), static_cast<double>(maxX - minX + 1),
            static_cast<double>(maxY - minY + 1)};
}

std::shared_ptr<geom::Rectangle> BitmapData::getColorBoundsRect(uint32_t mask, uint32_t color, bool findColor) const {
    return create<geom::Rectangle>(colorBounds(mask, color, findColor));
}

std::shared_ptr<BitmapData> BitmapData::clone() const {
    const render::PixelView v = pixels();
    auto copy = create<BitmapData>(v.width, v.height, transparent_, 0);
    const render::PixelView c = copy->pixels();
    // Stored values are copied as they are, so no precision is lost in converting. The copy starts
    // with no viewers of its own.
    for (int32_t y = 0; y < v.height; ++y) std::copy(v.row(y), v.row(y) + v.width, c.row(y));
    copy->markDirty();
    return copy;
}

void BitmapData::applyFilter(const std::shared_ptr<BitmapData>& source,
                             const std::shared_ptr<geom::Rectangle>& sourceRect,
                             const std::shared_ptr<geom::Point>& destPoint,
                             const std::shared_ptr<filters::BitmapFilter>& filter) {
    if (!source) throw errors::nullParameter(u"sourceBitmapData");
    if (!sourceRect) throw errors::nullParameter(u"sourceRect");
    if (!destPoint) throw errors::nullParameter(u"destPoint");
    if (!filter) throw errors::nullParameter(u"filter");
    const render::PixelView src = source->pixels();
    const PixelRect pr = clipped(sourceRect->rect(), src.width, src.height);
    if (pr.empty()) return;
    const int32_t w = pr.x1 - pr.x0, h = pr.y1 - pr.y0;
    // The filter works on a packed copy of the rectangle, so the source stays unchanged and may be
    // the same bitmap as the target. The result has the same w x h size, so nothing can spill past
    // the rectangle.
    std::vector<uint32_t> work(static_cast<size_t>(w) * h);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const uint32_t p = src.row(pr.y0 + y)[pr.x0 + x];
            work[static_cast<size_t>(y) * w + x] = source->transparent_ ? p : (p | 0xFF000000);
        }
    filter->apply({work.data(), w, h, w});
    const render::PixelView dst = pixels();
    const int32_t dx = cut(destPoint->x), dy = cut(destPoint->y);
    for (int32_t y = 0; y < h; ++y) {
        if (y + dy < 0 || y + dy >= dst.height) continue;
        for (int32_t x = 0; x < w; ++x) {
            // Results that fall outside the target are dropped pixel by pixel.
            if (x + dx < 0 || x + dx >= dst.width) continue;
            const uint32_t p = work[static_cast<size_t>(y) * w + x];
            dst.row(y + dy)[x + dx] = transparent_ ? p : (render::unpremultiply(p) | 0xFF000000);
        }
    }
    markDirty();
}

void BitmapData::colorTransform(const std::shared_ptr<geom::Rectangle>& rect,
                                const std::shared_ptr<geom::ColorTransform>& transform) {
    if (!rect) throw errors::nullParameter(u"rect");
    if (!transform) throw errors::nullParameter(u"colorTransform");
    const geom::ColorAdjust c = transform->adjust();
    const render::PixelView v = pixels();
    const PixelRect pr = clipped(rect->rect(), v.width, v.height);
    for (int32_t y = pr.y0; y < pr.y1; ++y)
        for (int32_t x = pr.x0; x < pr.x1; ++x) {
            uint32_t& p = v.row(y)[x];
            // The adjustment is applied to plain colours, so a transparent bitmap's pixels are
            // converted before it and premultiplied again after.
            const uint32_t out = c.apply(transparent_ ? render::unpremultiply(p) : (p | 0xFF000000));
            p = transparent_ ? render::premultiply(out) : (out | 0xFF000000);
        }
    markDirty();
}

void BitmapData::dispose() {
    if (!surface_) return;
    cairo_surface_destroy(surface_);
    // Cleared before changed() runs, so viewers that react already see the bitmap as disposed.
    // They stay registered, and a second dispose() does nothing.
    surface_ = nullptr;
    changed();
}

namespace {
// The cast on fillRect picks the overload that takes a Rectangle object, since the name alone is
// ambiguous. The raw pixel, surface and viewer methods are not registered for script.
const auto registration =
    Registration<BitmapData>(u"flash.display.BitmapData", u"Object")
        .constructor<int32_t, int32_t, bool, uint32_t>(true, 0xFFFFFFFFu)
        .getter(u"width", &BitmapData::width)
        .getter(u"height", &BitmapData::height)
        .getter(u"transparent", &BitmapData::transparent)
        .getter(u"rect", &BitmapData::rect)
        .method(u"getPixel", &BitmapData::getPixel)
        .method(u"getPixel32", &BitmapData::getPixel32)
        .method(u"setPixel", &BitmapData::setPixel)
        .method(u"setPixel32", &BitmapData::setPixel32)
        .method(u"fillRect",
                static_cast<void (BitmapData::*)(const std::shared_ptr<geom::Rectangle>&, uint32_t)>(&BitmapData::fillRect))
        .method(u"copyPixels", &BitmapData::copyPixels, std::shared_ptr<BitmapData>(), std::shared_ptr<geom::Point>(),
                false)
        .method(u"draw", &BitmapData::draw, std::shared_ptr<geom::Matrix>(), std::shared_ptr<geom::ColorTransform>(),
                Value(null), std::shared_ptr<geom::Rectangle>(), false)
        .method(u"getColorBoundsRect", &BitmapData::getColorBoundsRect, true)
        .method(u"clone", &BitmapData::clone)
        .method(u"applyFilter", &BitmapData::applyFilter)
        .method(u"colorTransform", &BitmapData::colorTransform)
        .method(u"lock", &BitmapData::lock)
        .method(u"unlock", &BitmapData::unlock, Value())
        .method(u"dispose", &BitmapData::dispose);
}  // namespace

}  // namespace flash::display
