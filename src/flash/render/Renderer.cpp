#include "flash/render/Renderer.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "flash/display/Bitmap.h"
#include "flash/display/DisplayObjectContainer.h"
#include "flash/display/Shape.h"
#include "flash/display/Sprite.h"
#include "flash/display/Stage.h"
#include "flash/render/TextPainter.h"
#include "flash/render/VectorPainter.h"
#include "flash/text/TextField.h"

namespace flash::render {
namespace {

using display::DisplayObject;

bool singular(const geom::Affine& m) {
    return !(std::isfinite(m.a) && std::isfinite(m.b) && std::isfinite(m.c) && std::isfinite(m.d) &&
             std::isfinite(m.tx) && std::isfinite(m.ty)) ||
           m.a * m.d - m.b * m.c == 0;
}

// A copy of a bitmap's pixels through a colour transform.
cairo_surface_t* tinted(cairo_surface_t* source, const geom::ColorAdjust& c) {
    const int w = cairo_image_surface_get_width(source), h = cairo_image_surface_get_height(source);
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    const int ss = cairo_image_surface_get_stride(source) / 4, ds = cairo_image_surface_get_stride(out) / 4;
    const auto* src = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(source));
    auto* dst = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(out));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) dst[y * ds + x] = premultiply(c.apply(unpremultiply(src[y * ss + x])));
    cairo_surface_mark_dirty(out);
    return out;
}

class Painter {
public:
    Painter(cairo_t* cr, const DisplayObject& root, const geom::Affine& rootToDevice, bool smoothing)
        : cr_(cr), root_(root), rootToDevice_(rootToDevice), smoothing_(smoothing) {}

    void node(const DisplayObject& o, const geom::Affine& m, const geom::ColorAdjust& c, bool maskOnly, bool asMask);
    void content(const DisplayObject& o, const geom::Affine& m, const geom::ColorAdjust& c, bool maskOnly);
    void children(const DisplayObject& o, const geom::Affine& m, const geom::ColorAdjust& c, bool maskOnly);

private:
    void layered(const DisplayObject& o, const geom::Affine& m, const geom::ColorAdjust& c);
    void bitmap(const display::Bitmap& b, const geom::Affine& m, const geom::ColorAdjust& c, bool maskOnly);
    geom::Affine deviceMatrixOf(const DisplayObject& o) const {
        return o.concatenatedMatrix().then(root_.concatenatedMatrix().inverted()).then(rootToDevice_);
    }

    cairo_t* cr_;
    const DisplayObject& root_;
    geom::Affine rootToDevice_;
    bool smoothing_;
};

void Painter::node(const DisplayObject& o, const geom::Affine& m, const geom::ColorAdjust& c, bool maskOnly,
                   bool asMask) {
    if (!asMask && (!o.visible() || o.maskedObject())) return;
    if (!maskOnly && c.am <= 0 && c.ao <= 0) return;
    if (!maskOnly && (o.mask() || !o.activeFilters().empty())) {
        layered(o, m, c);
        return;
    }
    content(o, m, c, maskOnly);
    children(o, m, c, maskOnly);
}

void Painter::content(const DisplayObject& o, const geom::Affine& m, const geom::ColorAdjust& c, bool maskOnly) {
    if (auto* shape = dynamic_cast<const display::Shape*>(&o)) {
        if (auto* g = shape->graphicsIfAny()) VectorPainter::paint(cr_, *g, m, c, maskOnly);
    } else if (auto* sprite = dynamic_cast<const display::Sprite*>(&o)) {
        if (auto* g = sprite->graphicsIfAny()) VectorPainter::paint(cr_, *g, m, c, maskOnly);
    } else if (auto* b = dynamic_cast<const display::Bitmap*>(&o)) {
        bitmap(*b, m, c, maskOnly);
    } else if (auto* t = dynamic_cast<const text::TextField*>(&o)) {
        TextPainter::paint(cr_, *t, m, c, maskOnly);
    }
}

void Painter::children(const DisplayObject& o, const geom::Affine& m, const geom::ColorAdjust& c, bool maskOnly) {
    auto* container = dynamic_cast<const display::DisplayObjectContainer*>(&o);
    if (!container) return;
    for (const auto& child : container->children())
        node(*child, child->matrix().then(m), c.over(child->colorAdjust()), maskOnly, false);
}

void Painter::bitmap(const display::Bitmap& b, const geom::Affine& m, const geom::ColorAdjust& c, bool maskOnly) {
    const auto& data = b.bitmapData();
    if (!data || data->disposed() || singular(m)) return;
    cairo_surface_t* surface = data->surface();
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    geom::Affine placed = m;
    const bool unscaled = std::abs(m.a) == 1 && std::abs(m.d) == 1 && m.b == 0 && m.c == 0;
    if (b.pixelSnapping() == u"always" || (b.pixelSnapping() == u"auto" && unscaled)) {
        placed.tx = std::round(placed.tx);
        placed.ty = std::round(placed.ty);
    }
    cairo_save(cr_);
    const cairo_matrix_t cm = cairoMatrix(placed);
    cairo_set_matrix(cr_, &cm);
    cairo_rectangle(cr_, 0, 0, w, h);
    if (maskOnly) {
        cairo_set_source_rgba(cr_, 0, 0, 0, 1);
        cairo_fill(cr_);
        cairo_restore(cr_);
        return;
    }
    cairo_clip(cr_);
    cairo_surface_t* source = c.isAlphaOnly() ? cairo_surface_reference(surface) : tinted(surface, c);
    cairo_set_source_surface(cr_, source, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr_),
                             (b.smoothing() || smoothing_) && !unscaled ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST);
    if (c.isAlphaOnly())
        cairo_paint_with_alpha(cr_, std::clamp(c.am, 0.0, 1.0));
    else
        cairo_paint(cr_);
    cairo_surface_destroy(source);
    cairo_restore(cr_);
}

void Painter::layered(const DisplayObject& o, const geom::Affine& m, const geom::ColorAdjust& c) {
    const geom::Rect local = o.localBounds(true);
    if (local.isEmpty() || singular(m)) return;
    filters::FilterMargins margin;
    for (const auto& f : o.activeFilters()) margin = margin.plus(f->margins());
    geom::Rect dev = m.mapRect(local);
    dev = {dev.x - margin.left, dev.y - margin.top, dev.width + margin.left + margin.right,
           dev.height + margin.top + margin.bottom};
    // Only what can show: the clip, widened by the filters' reach.
    double cx0, cy0, cx1, cy1;
    cairo_clip_extents(cr_, &cx0, &cy0, &cx1, &cy1);
    const geom::Rect visible{cx0 - margin.right, cy0 - margin.bottom, cx1 - cx0 + margin.left + margin.right,
                             cy1 - cy0 + margin.top + margin.bottom};
    dev = dev.intersected(visible);
    const int x0 = static_cast<int>(std::floor(dev.x)), y0 = static_cast<int>(std::floor(dev.y));
    const int w = std::min(static_cast<int>(std::ceil(dev.right())) - x0, 8191);
    const int h = std::min(static_cast<int>(std::ceil(dev.bottom())) - y0, 8191);
    if (w <= 0 || h <= 0) return;

    cairo_surface_t* layer = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* lcr = cairo_create(layer);
    const geom::Affine shift = geom::Affine::translation(-x0, -y0);
    geom::ColorAdjust inner = c;
    inner.am = 1;  // the object's alpha applies once, to the finished layer
    Painter sub(lcr, root_, rootToDevice_.then(shift), smoothing_);
    sub.content(o, m.then(shift), inner, false);
    sub.children(o, m.then(shift), inner, false);

    if (const auto& mask = o.mask()) {
        cairo_surface_t* maskLayer = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        cairo_t* mcr = cairo_create(maskLayer);
        Painter maskPainter(mcr, root_, rootToDevice_.then(shift), smoothing_);
        // Both cached as bitmaps: the mask's alpha counts; otherwise only its shape does.
        const bool alphaMask = o.cacheAsBitmap() && mask->cacheAsBitmap();
        const geom::Affine mm = deviceMatrixOf(*mask).then(shift);
        maskPainter.node(*mask, mm, alphaMask ? mask->colorAdjust() : geom::ColorAdjust{}, !alphaMask, true);
        cairo_destroy(mcr);
        cairo_set_operator(lcr, CAIRO_OPERATOR_DEST_IN);
        cairo_set_source_surface(lcr, maskLayer, 0, 0);
        cairo_paint(lcr);
        cairo_surface_destroy(maskLayer);
    }
    cairo_destroy(lcr);

    if (!o.activeFilters().empty()) {
        cairo_surface_flush(layer);
        const PixelView view{reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(layer)), w, h,
                             cairo_image_surface_get_stride(layer) / 4};
        for (const auto& f : o.activeFilters()) f->apply(view);
        cairo_surface_mark_dirty(layer);
    }
    cairo_save(cr_);
    cairo_identity_matrix(cr_);
    cairo_set_source_surface(cr_, layer, x0, y0);
    cairo_paint_with_alpha(cr_, std::clamp(c.am, 0.0, 1.0));
    cairo_restore(cr_);
    cairo_surface_destroy(layer);
}

cairo_t* contextOn(display::BitmapData& target, const geom::Rect* clip) {
    cairo_t* cr = cairo_create(target.surface());
    if (clip) {
        cairo_rectangle(cr, clip->x, clip->y, clip->width, clip->height);
        cairo_clip(cr);
    }
    return cr;
}

}  // namespace

void Renderer::renderStage(display::Stage& stage, display::BitmapData& target, const geom::Affine& toDevice) {
    if (target.disposed()) return;
    cairo_t* cr = contextOn(target, nullptr);
    const uint32_t bg = stage.color();
    cairo_set_source_rgb(cr, ((bg >> 16) & 0xFF) / 255.0, ((bg >> 8) & 0xFF) / 255.0, (bg & 0xFF) / 255.0);
    cairo_paint(cr);
    Painter p(cr, stage, toDevice, false);
    p.children(stage, toDevice, {}, false);
    cairo_destroy(cr);
    target.markDirty();
}

void Renderer::drawObject(display::BitmapData& target, const display::DisplayObject& source,
                          const geom::Affine& matrix, const geom::ColorAdjust& color, const geom::Rect* clip,
                          bool smoothing) {
    if (target.disposed()) return;
    cairo_t* cr = contextOn(target, clip);
    Painter p(cr, source, matrix, smoothing);
    p.content(source, matrix, color, false);
    p.children(source, matrix, color, false);
    cairo_destroy(cr);
    target.markDirty();
}

void Renderer::drawBitmap(display::BitmapData& target, const display::BitmapData& source, const geom::Affine& matrix,
                          const geom::ColorAdjust& color, const geom::Rect* clip, bool smoothing) {
    if (target.disposed() || source.disposed() || singular(matrix)) return;
    cairo_t* cr = contextOn(target, clip);
    cairo_surface_t* surface = source.surface();
    cairo_surface_flush(surface);
    const cairo_matrix_t cm = cairoMatrix(matrix);
    cairo_set_matrix(cr, &cm);
    cairo_surface_t* src = color.isAlphaOnly() ? cairo_surface_reference(surface) : tinted(surface, color);
    cairo_set_source_surface(cr, src, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), smoothing ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST);
    cairo_rectangle(cr, 0, 0, cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface));
    cairo_clip(cr);
    cairo_paint_with_alpha(cr, color.isAlphaOnly() ? std::clamp(color.am, 0.0, 1.0) : 1.0);
    cairo_surface_destroy(src);
    cairo_destroy(cr);
    target.markDirty();
}

}  // namespace flash::render
