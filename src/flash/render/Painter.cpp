/*
 * Walks a display tree depth first and draws it on a Cairo context. node() drops what cannot show,
 * then either draws an object's content followed by its children or sends it to layer(). A layer
 * is painted on its own surface by a second Painter, filtered, cut by masks and blended back, and
 * that Painter can open further layers for the children. With a renderer set by retain(), finished
 * layers and tinted bitmaps are looked up in the object's RenderCache first. Matrices and colours
 * travel down as arguments, already combined with those of the parents.
 */
#include "flash/render/Painter.h"

#include <algorithm>
#include <cmath>

#include "flash/display/Bitmap.h"
#include "flash/display/DisplayObjectContainer.h"
#include "flash/display/Shape.h"
#include "flash/display/Sprite.h"
#include "flash/render/LayerBlend.h"
#include "flash/render/RenderCache.h"
#include "flash/render/StageRenderer.h"
#include "flash/render/TextPainter.h"
#include "flash/render/VectorPainter.h"
#include "flash/text/TextField.h"

namespace flash::render {
namespace {

using display::DisplayObject;

// Layers larger than this are painted each time instead of kept (a full-screen layer is ~1 M pixels).
constexpr int64_t kMaxKeptLayerPixels = 2 << 20;

geom::Rect clipExtents(cairo_t* cr) {
    double x0, y0, x1, y1;
    cairo_clip_extents(cr, &x0, &y0, &x1, &y1);
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

// The colour transform works on straight colours, so each pixel is unpremultiplied, changed and
// premultiplied again. The source must be flushed beforehand, as bitmap() does, and the caller
// owns the returned surface.
cairo_surface_t* tintedSurface(cairo_surface_t* source, const geom::ColorAdjust& c) {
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

Painter::Painter(cairo_t* cr, const DisplayObject& root, const geom::Affine& rootToDevice, bool smoothing)
    : cr_(cr), root_(root), rootToDevice_(rootToDevice), smoothing_(smoothing), visible_(clipExtents(cr)) {}

// The damage list is kept as a pointer, so it must outlive the painting; null means that nothing
// is skipped for lack of damage.
void Painter::retain(StageRenderer* renderer, const geom::Rect& visible, const std::vector<PixelBox>* damage) {
    retained_ = renderer;
    visible_ = visible;
    damage_ = damage;
}

// A matrix without an inverse would put the Cairo context into a lasting error state, so callers
// test before using one.
bool Painter::singular(const geom::Affine& m) {
    return !(std::isfinite(m.a) && std::isfinite(m.b) && std::isfinite(m.c) && std::isfinite(m.d) &&
             std::isfinite(m.tx) && std::isfinite(m.ty)) ||
           m.a * m.d - m.b * m.c == 0;
}

void Painter::fillBackground(cairo_t* cr, uint32_t rgb) {
    cairo_set_source_rgb(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0);
    cairo_paint(cr);
}

bool Painter::layered(const DisplayObject& o) {
    return o.mask() || o.clipMask() || o.cacheAsBitmap() || o.blendMode() != display::BlendMode::Normal;
}

std::vector<const DisplayObject*> Painter::clipChain(const DisplayObject& o) {
    std::vector<const DisplayObject*> chain;
    for (const DisplayObject* k = o.clipMask(); k; k = k->clipMask()) chain.push_back(k);
    return chain;
}

// Goes up to the object's topmost space, back into the root's and on to the device, so it also
// serves a mask that sits elsewhere in the tree. An object at x 50 under a root at 20, with a
// device scale of 2, lands at 60.
geom::Affine Painter::deviceMatrixOf(const DisplayObject& o) const {
    return o.concatenatedMatrix().then(root_.concatenatedMatrix().inverted()).then(rootToDevice_);
}

geom::Affine Painter::placedBitmap(const display::Bitmap& b, const geom::Affine& m) {
    geom::Affine placed = m;
    // Flips count as unscaled. Only the translation is rounded below, so 10.4 becomes 10 while a
    // rotation or scale stays as it was.
    const bool unscaled = std::abs(m.a) == 1 && std::abs(m.d) == 1 && m.b == 0 && m.c == 0;
    if (b.snapping() == display::Snapping::Always || (b.snapping() == display::Snapping::Auto && unscaled)) {
        placed.tx = std::round(placed.tx);
        placed.ty = std::round(placed.ty);
    }
    return placed;
}

std::optional<LayerPlace> Painter::placeLayer(const DisplayObject& o, const geom::Affine& m,
                                              const geom::Rect& visible) {
    const geom::Rect local = o.localBounds(true);
    if (local.isEmpty() || singular(m)) return std::nullopt;
    filters::FilterMargins margin;
    for (const auto& f : o.activeFilters()) margin = margin.plus(f->margins());
    geom::Rect dev = m.mapRect(local);
    dev = {dev.x - margin.left, dev.y - margin.top, dev.width + margin.left + margin.right,
           dev.height + margin.top + margin.bottom};
    // Only what can show: the visible area, widened by the filters' reach.
    const geom::Rect reach{visible.x - margin.right, visible.y - margin.bottom,
                           visible.width + margin.left + margin.right, visible.height + margin.top + margin.bottom};
    // The margins swap sides in the reach: a filter that spreads 8 pixels to the right can bring
    // in content from 8 pixels left of the visible area, so the reach starts at -8 when that area
    // starts at 0.
    dev = dev.intersected(reach);
    // Edges round outward: 3.2 to 10.5 gives x0 3 and width 8. The size is capped at 8191 pixels
    // each way.
    const int x0 = static_cast<int>(std::floor(dev.x)), y0 = static_cast<int>(std::floor(dev.y));
    const int w = std::min(static_cast<int>(std::ceil(dev.right())) - x0, 8191);
    const int h = std::min(static_cast<int>(std::ceil(dev.bottom())) - y0, 8191);
    if (w <= 0 || h <= 0) return std::nullopt;
    return LayerPlace{x0, y0, w, h};
}

void Painter::node(const DisplayObject& o, const geom::Affine& m, const geom::ColorAdjust& c, bool maskOnly,
                   bool asMask) {
    // A miss on the painted box skips the whole branch; a miss on the content box further down
    // skips only the object's own drawing.
    if (damage_ && !meetsAny(*damage_, o.renderRecord().painted)) return;
    // A mask is drawn only on behalf of what it masks, and then even when it is invisible.
    if (!asMask && (!o.visible() || o.isMask())) return;
    if (!maskOnly && c.am <= 0 && c.ao <= 0) return;
    if (!maskOnly && layered(o)) {
        layer(o, m, c, asMask);
        return;
    }
    if (!damage_ || meetsAny(*damage_, o.renderRecord().content)) content(o, m, c, maskOnly);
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
    // Later children cover earlier ones. Passing false for asMask means that hidden descendants of
    // a mask are left out of it.
    for (const auto& child : container->children())
        node(*child, child->matrix().then(m), c.over(child->colorAdjust()), maskOnly, false);
}

cairo_surface_t* Painter::tintOf(const display::Bitmap& b, cairo_surface_t* surface, const geom::ColorAdjust& c) {
    if (!retained_) return tintedSurface(surface, c);
    RenderCache& cache = b.renderRecord().cacheOrNew();
    const uint64_t version = b.bitmapData()->version();
    // A different bitmap version or colour makes a new tint. The cache takes its own reference, so
    // the local one is released, and the caller gets another to release itself.
    if (!cache.tint || cache.tintVersion != version || !(cache.tintColor == c)) {
        cairo_surface_t* fresh = tintedSurface(surface, c);
        cache.keepTint(fresh, version, c);
        cairo_surface_destroy(fresh);
    }
    return cairo_surface_reference(cache.tint);
}

void Painter::bitmap(const display::Bitmap& b, const geom::Affine& m, const geom::ColorAdjust& c, bool maskOnly) {
    const auto& data = b.bitmapData();
    if (!data || data->disposed() || singular(m)) return;
    cairo_surface_t* surface = data->surface();
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    const geom::Affine placed = placedBitmap(b, m);
    const bool unscaled = std::abs(m.a) == 1 && std::abs(m.d) == 1 && m.b == 0 && m.c == 0;
    cairo_save(cr_);
    const cairo_matrix_t cm = cairoMatrix(placed);
    cairo_set_matrix(cr_, &cm);
    cairo_rectangle(cr_, 0, 0, w, h);
    // As a shape the bitmap counts as its full rectangle, whatever the alpha of its pixels.
    if (maskOnly) {
        cairo_set_source_rgba(cr_, 0, 0, 0, 1);
        cairo_fill(cr_);
        cairo_restore(cr_);
        return;
    }
    cairo_clip(cr_);
    // A pure alpha change needs no tinted copy, as the paint call applies it. Either branch yields
    // a reference of its own, which the destroy below balances.
    cairo_surface_t* source = c.isAlphaOnly() ? cairo_surface_reference(surface) : tintOf(b, surface, c);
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

void Painter::layer(const DisplayObject& o, const geom::Affine& m, const geom::ColorAdjust& c, bool asMask) {
    const display::BlendMode mode = asMask ? display::BlendMode::Normal : o.blendMode();
    if (!blendShows(mode, insideLayer_)) return;
    const auto place = placeLayer(o, m, visible_);
    if (!place) return;
    geom::ColorAdjust inner = c;
    inner.am = 1;  // the object's alpha applies once, to the finished layer

    cairo_surface_t* layer = nullptr;
    RenderCache* cache = nullptr;
    LayerKey key;
    if (retained_) {
        // Kept only for an object the renderer has seen since its last change.
        render::RenderRecord& record = o.renderRecord();
        // The key holds the colour with its alpha multiplier set to 1, so a fade alone reuses the
        // kept layer.
        key.matrix = m, key.color = inner, key.visible = visible_;
        if (const auto& mask = o.mask()) {
            key.mask = mask.get();
            key.maskMatrix = deviceMatrixOf(*mask);
            key.alphaMask = o.cacheAsBitmap() && mask->cacheAsBitmap();
            if (key.alphaMask) key.maskColor = mask->colorAdjust();
        }
        for (const DisplayObject* clip : clipChain(o)) key.clips.push_back({clip, deviceMatrixOf(*clip)});
        if (o.mask() || o.clipMask()) retained_->watchMask(o);
        if (record.changes == 0) cache = &record.cacheOrNew();
        if (cache && cache->layer && cache->layerKey == key) layer = cairo_surface_reference(cache->layer);
    }
    if (!layer) {
        layer = paintLayer(o, m, inner, *place);
        // The product is taken in 64 bits. A layer of 1920 by 1080, 2073600 pixels, can be kept;
        // one of 2048 by 1025, 2099200, is painted again each time.
        if (cache && int64_t{place->width} * place->height <= kMaxKeptLayerPixels) cache->keepLayer(layer, key);
    }
    blendLayer(cr_, layer, place->box(), c.am, mode, insideLayer_);
    cairo_surface_destroy(layer);
}

cairo_surface_t* Painter::paintLayer(const DisplayObject& o, const geom::Affine& m, const geom::ColorAdjust& inner,
                                     const LayerPlace& place) {
    const int w = place.width, h = place.height;
    cairo_surface_t* layer = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* lcr = cairo_create(layer);
    // Moves the layer's device corner to its own origin: with x0 at 100, device column 100 becomes
    // column 0.
    const geom::Affine shift = geom::Affine::translation(-place.x0, -place.y0);
    Painter sub(lcr, root_, rootToDevice_.then(shift), smoothing_);
    // The damage list is not handed on: a layer may be kept and reused, so it has to be complete.
    sub.retained_ = retained_;
    sub.insideLayer_ = true;
    // Calls content() and children() rather than node(), which would find the object layered and
    // start this layer again without end.
    sub.content(o, m.then(shift), inner, false);
    sub.children(o, m.then(shift), inner, false);

    // Filters first: a mask cuts what they spread too.
    if (!o.activeFilters().empty()) {
        cairo_surface_flush(layer);
        const PixelView view{reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(layer)), w, h,
                             cairo_image_surface_get_stride(layer) / 4};
        for (const auto& f : o.activeFilters()) f->apply(view);
        cairo_surface_mark_dirty(layer);
    }
    // Both cached as bitmaps: the mask's alpha counts; otherwise only its shape does.
    if (const auto& mask = o.mask()) maskLayer(lcr, place, *mask, o.cacheAsBitmap() && mask->cacheAsBitmap());
    // Each clip cuts what the previous one left, so only the area common to all of them remains.
    for (const DisplayObject* clip : clipChain(o)) maskLayer(lcr, place, *clip, false);
    cairo_destroy(lcr);
    return layer;
}

void Painter::maskLayer(cairo_t* lcr, const LayerPlace& place, const DisplayObject& mask, bool alphaMask) const {
    const geom::Affine shift = geom::Affine::translation(-place.x0, -place.y0);
    cairo_surface_t* maskLayer = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, place.width, place.height);
    cairo_t* mcr = cairo_create(maskLayer);
    // Not given a renderer, so painting a mask neither reads nor fills the caches.
    Painter maskPainter(mcr, root_, rootToDevice_.then(shift), smoothing_);
    const geom::Affine mm = deviceMatrixOf(mask).then(shift);
    maskPainter.node(mask, mm, alphaMask ? mask.colorAdjust() : geom::ColorAdjust{}, !alphaMask, true);
    cairo_destroy(mcr);
    // DEST_IN multiplies the layer by the mask's alpha: 200 under a half-opaque mask pixel becomes
    // about 100, and where the mask is empty nothing remains.
    cairo_set_operator(lcr, CAIRO_OPERATOR_DEST_IN);
    cairo_set_source_surface(lcr, maskLayer, 0, 0);
    cairo_paint(lcr);
    cairo_surface_destroy(maskLayer);
}

}  // namespace flash::render
