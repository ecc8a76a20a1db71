/*
 * Redraws a stage in steps that depend on their order. It compares its inputs with the last
 * frame's, turns mask changes into change marks while those marks still stand, then walks the
 * marked branches, clearing marks, refreshing each visited object's boxes and collecting damage.
 * Painting comes last, because it uses the fresh boxes to tell which objects meet the damage.
 * Damage queued by forget between two frames waits in the same list until the next render.
 */
#include "flash/render/StageRenderer.h"

#include <cairo.h>

#include <algorithm>

#include "flash/display/Bitmap.h"
#include "flash/display/Shape.h"
#include "flash/display/Sprite.h"
#include "flash/display/Stage.h"
#include "flash/render/Painter.h"
#include "flash/render/RenderCache.h"
#include "flash/render/VectorPainter.h"
#include "flash/text/TextField.h"

namespace flash::render {
namespace {

using display::DisplayObject;
using Change = RenderRecord::Change;

// More separate boxes than this are repainted as the one box around them.
constexpr size_t kMaxDamageBoxes = 64;

// On null, contentBox goes on to try the bitmap and text cases.
const display::Graphics* graphicsOf(const DisplayObject& o) {
    if (auto* shape = dynamic_cast<const display::Shape*>(&o)) return shape->graphicsIfAny();
    if (auto* sprite = dynamic_cast<const display::Sprite*>(&o)) return sprite->graphicsIfAny();
    return nullptr;
}

// A layer's key covers the object's own placement; a change of its drawing, its filters or anything
// under it is not in the key.
void forgetLayerOnChange(DisplayObject& o) {
    auto& record = o.renderRecord();
    // The test has to come before the marks are reset. A Placement mark alone keeps the layer,
    // since 1 & (2 | 4) is 0, while Placement with Descendant (5) drops it.
    if ((record.changes & (Change::Content | Change::Descendant)) && record.cache) record.cache->dropLayer();
    record.changes = 0;
}

}  // namespace

void StageRenderer::render(display::Stage& stage, display::BitmapData& surface, const geom::Affine& toDevice) {
    if (surface.disposed()) return;
    const PixelBox bounds{0, 0, surface.width(), surface.height()};
    // Pixels drawn over by someone else, another place or size, another background: all again.
    const bool whole = stage_ != &stage || surface.version() != surfaceVersion_ || !(toDevice == toDevice_) ||
                       stage.color() != color_ || !(bounds == bounds_);
    // Stored before the steps below, which read them: maskMatrix needs stage_ and toDevice_, visit
    // and contentBox need bounds_.
    stage_ = &stage, toDevice_ = toDevice, color_ = stage.color(), bounds_ = bounds;
    checkMasks(stage);
    update(stage, whole);
    if (whole) {
        paint(stage, surface, nullptr);
    } else if (!damage_.empty()) {
        paint(stage, surface, &damage_);
    }
    damage_.clear();
    // Read after painting, so that the recorded version includes this renderer's own writes and
    // the next frame does not take them for someone else's.
    surfaceVersion_ = surface.version();
}

// The last painted box covers the children too, so one box is enough for the whole subtree.
// Emptying it makes a second call add nothing, as damage ignores empty boxes.
void StageRenderer::forget(DisplayObject& object) {
    auto& record = object.renderRecord();
    damage(record.painted);
    record.painted = {};
    dropKept(object);
}

// Pixels kept for objects off the stage would only hold memory.
void StageRenderer::dropKept(DisplayObject& o) {
    // Only the pixels go. The cache object stays, because checkMasks still uses its watched flag
    // and mask.
    if (auto& cache = o.renderRecord().cache) {
        cache->dropLayer();
        cache->dropTint();
    }
    if (auto* container = dynamic_cast<display::DisplayObjectContainer*>(&o))
        for (const auto& child : container->children()) dropKept(*child);
}

// Takes the stage's own matrix back out of the concatenated one, since toDevice_ alone places the
// stage here, just as update does for the stage's children.
geom::Affine StageRenderer::maskMatrix(const DisplayObject& mask) const {
    return mask.concatenatedMatrix().then(stage_->concatenatedMatrix().inverted()).then(toDevice_);
}

// Notes the mask and its place for checkMasks to compare on later frames. The flag keeps an object
// painted many times from entering the list twice, and the list holds weak references, so watching
// keeps nothing alive. With only a clip mask, the noted pointer is null.
void StageRenderer::watchMask(const DisplayObject& masked) {
    RenderCache& cache = masked.renderRecord().cacheOrNew();
    cache.watchedMask = masked.mask().get();
    cache.watchedMaskMatrix = cache.watchedMask ? maskMatrix(*cache.watchedMask) : geom::Affine{};
    if (cache.watched) return;
    cache.watched = true;
    watched_.push_back(const_cast<DisplayObject&>(masked).weakAs<DisplayObject>());
}

void StageRenderer::checkMasks(display::Stage& stage) {
    std::erase_if(watched_, [&](const std::weak_ptr<DisplayObject>& w) {
        auto o = w.lock();
        if (!o) return true;
        RenderCache& cache = o->renderRecord().cacheOrNew();
        const auto& mask = o->mask();
        if ((!mask && !o->clipMask()) || o->stage() != &stage) {
            // Resetting the flag lets watchMask list the object again if it is painted with a mask
            // later.
            cache.watched = false;
            return true;
        }
        // Another mask object, another place on the device or a mark on the mask itself counts as
        // a change.
        bool changed = mask.get() != cache.watchedMask ||
                       (mask && (!(maskMatrix(*mask) == cache.watchedMaskMatrix) || mask->renderRecord().changes != 0));
        // A clip layer is a sibling: what moves them both moves the object too, and whatever else
        // changes the clip marks it, until the renderer clears the marks below.
        for (const DisplayObject* k = o->clipMask(); k && !changed; k = k->clipMask())
            changed = k->renderRecord().changes != 0;
        // Placement alone would keep the old layer, so Content is added to make
        // forgetLayerOnChange drop it when update reaches the object.
        if (changed) o->renderChanged(Change::Placement | Change::Content);
        // A mask off the stage has no other reader of its marks; one on it is cleared below.
        if (mask && mask->stage() != &stage) clear(*mask);
        return false;
    });
}

void StageRenderer::update(display::Stage& stage, bool whole) {
    stage.renderRecord().changes = 0;
    for (const auto& child : stage.children())
        if (whole || child->renderRecord().changes)
            visit(*child, child->matrix().then(toDevice_), geom::ColorAdjust{}.over(child->colorAdjust()), whole);
}

// `whole`: an ancestor changed placement and repaints everything under it, so nothing here adds damage.
void StageRenderer::visit(DisplayObject& o, const geom::Affine& m, const geom::ColorAdjust& c, bool whole) {
    auto& record = o.renderRecord();
    // Copied first, as the next call resets the marks that the choices below depend on.
    const uint8_t changes = record.changes;
    forgetLayerOnChange(o);
    // With neither the alpha multiplier nor the alpha offset above zero, nothing of the object can
    // show. The place it last covered is damaged and its boxes are emptied. The children keep
    // their old boxes until the object shows again, which is a Placement change that revisits them
    // all.
    if (!o.visible() || o.isMask() || (c.am <= 0 && c.ao <= 0)) {
        if (!whole) damage(record.painted);
        record.painted = record.content = {};
        clearBelow(o);
        return;
    }
    if (Painter::layered(o)) {
        // A change anywhere in a layer repaints all of it: the filters spread it.
        if (!whole) damage(record.painted);
        clearBelow(o);
        const auto place = Painter::placeLayer(o, m, {0, 0, double(bounds_.x1), double(bounds_.y1)});
        record.painted = place ? place->box().clipped(bounds_) : PixelBox{};
        // drawnBox takes the painted box of a layered object before it looks at this one.
        record.content = {};
        if (!whole) damage(record.painted);
        return;
    }
    // A move carries the children along, so they are visited with `whole` set and this object
    // reports for all of them: the old painted box here, the new one at the end.
    const bool moved = whole || (changes & Change::Placement);
    if (moved) {
        if (!whole) damage(record.painted);
        record.content = contentBox(o, m);
    } else if (changes & Change::Content) {
        // The old box is damaged before it is replaced. A drawing that shrinks from 100 to 50
        // pixels wide must still uncover the other 50.
        damage(record.content);
        record.content = contentBox(o, m);
        damage(record.content);
    }
    PixelBox all = record.content;
    if (auto* container = dynamic_cast<display::DisplayObjectContainer*>(&o)) {
        for (const auto& child : container->children()) {
            if (moved || child->renderRecord().changes)
                visit(*child, child->matrix().then(m), c.over(child->colorAdjust()), moved);
            // A child that was not visited still has its box from an earlier render, so the union
            // is complete without entering it.
            all = all.united(child->renderRecord().painted);
        }
    }
    record.painted = all;
    if (moved && !whole) damage(record.painted);
}

// Gives an empty box to an object without pixels of its own, such as a plain container or a bitmap
// whose data is disposed. Such an object can still have a painted box through its children.
PixelBox StageRenderer::contentBox(const DisplayObject& o, const geom::Affine& m) const {
    if (const display::Graphics* g = graphicsOf(o)) {
        if (g->empty()) return {};
        return PixelBox::around(VectorPainter::deviceBounds(*g, m), bounds_);
    }
    if (auto* b = dynamic_cast<const display::Bitmap*>(&o)) {
        const auto& data = b->bitmapData();
        if (!data || data->disposed()) return {};
        const geom::Rect local{0, 0, double(data->width()), double(data->height())};
        return PixelBox::around(Painter::placedBitmap(*b, m).mapRect(local), bounds_);
    }
    if (auto* t = dynamic_cast<const text::TextField*>(&o)) {
        // The border's stroke reaches half a pixel past the box, even for an empty box.
        return PixelBox::around(m.mapRect({-1, -1, t->boxWidth() + 2, t->boxHeight() + 2}), bounds_);
    }
    return {};
}

void StageRenderer::clear(DisplayObject& o) {
    forgetLayerOnChange(o);
    clearBelow(o);
}

// Together with clear, goes down the marked branches only, and drops outdated layers on the way as
// well as the marks.
void StageRenderer::clearBelow(DisplayObject& o) {
    auto* container = dynamic_cast<display::DisplayObjectContainer*>(&o);
    if (!container) return;
    for (const auto& child : container->children())
        if (child->renderRecord().changes) clear(*child);
}

void StageRenderer::damage(const PixelBox& box) {
    if (box.empty()) return;
    // The 65th box folds the list into one box around all of them, after which separate boxes
    // gather again.
    if (damage_.size() >= kMaxDamageBoxes) {
        PixelBox all = box;
        for (const PixelBox& b : damage_) all = all.united(b);
        damage_.assign(1, all);
        return;
    }
    damage_.push_back(box);
}

// Can be much larger than the damage: a 10 by 10 box inside a 200 by 200 shape brings in all of
// the shape's box. The painted box includes the children, so when it misses the damage the whole
// branch is ruled out.
PixelBox StageRenderer::drawnBox(const DisplayObject& o) const {
    const auto& record = o.renderRecord();
    if (!meetsAny(damage_, record.painted)) return {};
    if (Painter::layered(o)) return record.painted;
    PixelBox box = meetsAny(damage_, record.content) ? record.content : PixelBox{};
    if (auto* container = dynamic_cast<const display::DisplayObjectContainer*>(&o))
        for (const auto& child : container->children()) box = box.united(drawnBox(*child));
    return box;
}

void StageRenderer::paint(display::Stage& stage, display::BitmapData& surface, const std::vector<PixelBox>* damage) {
    // What will be drawn over, kept to put back around the damage afterwards.
    PixelBox area;
    std::vector<uint32_t> kept;
    if (damage) {
        for (const PixelBox& b : *damage) area = area.united(b);
        for (const auto& child : stage.children()) area = area.united(drawnBox(*child));
        area = area.clipped(bounds_);
        // Copied before Cairo draws anything. Rows are packed without padding: for an area from x
        // 10 to 14 and y 5 to 8, w is 4 and pixel (12, 6) is kept at 1 * 4 + 2 = 6.
        const PixelView px = surface.pixels();
        const int w = area.x1 - area.x0;
        kept.resize(static_cast<size_t>(area.area()));
        for (int y = area.y0; y < area.y1; ++y)
            std::copy_n(px.row(y) + area.x0, w, kept.begin() + static_cast<ptrdiff_t>(y - area.y0) * w);
    }
    cairo_t* cr = cairo_create(surface.surface());
    if (damage) {
        // The boxes may overlap. All are wound the same way, so Cairo's default winding rule joins
        // them into one region.
        for (const PixelBox& b : *damage) cairo_rectangle(cr, b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0);
        cairo_clip(cr);
        Painter::fillBackground(cr, stage.color());
        // Only the background keeps to the damage. Objects are drawn without the clip, and what
        // they blend outside the damage a second time is overwritten by restoreAround.
        cairo_reset_clip(cr);
    } else {
        Painter::fillBackground(cr, stage.color());
    }
    Painter p(cr, stage, toDevice_, false);
    p.retain(this, {0, 0, double(bounds_.x1), double(bounds_.y1)}, damage);
    p.children(stage, toDevice_, {}, false);
    cairo_destroy(cr);
    if (damage) restoreAround(surface, area, kept, *damage);
    surface.markDirty();
}

// For each row, finds the stretches of x that the damage covers and copies the kept pixels back
// everywhere else.
void StageRenderer::restoreAround(display::BitmapData& surface, const PixelBox& area,
                                  const std::vector<uint32_t>& kept, const std::vector<PixelBox>& damage) {
    const PixelView px = surface.pixels();
    const int w = area.x1 - area.x0;
    std::vector<std::pair<int32_t, int32_t>> spans;
    for (int y = area.y0; y < area.y1; ++y) {
        spans.clear();
        for (const PixelBox& b : damage)
            if (y >= b.y0 && y < b.y1) spans.emplace_back(std::max(b.x0, area.x0), std::min(b.x1, area.x1));
        // Sorting by start lets a single pass cope with overlapping boxes, with x as the end of
        // what is covered so far.
        std::sort(spans.begin(), spans.end());
        const uint32_t* from = kept.data() + static_cast<ptrdiff_t>(y - area.y0) * w;  // from[0] is x0
        uint32_t* to = px.row(y) + area.x0;
        // Counted from the area's left edge. With an area from 10 to 30 and damage at 12 to 18 and
        // 15 to 22, the gaps put back are 0 to 2 and, after the loop, 12 to 20.
        int32_t x = 0;
        for (const auto& [s0, s1] : spans) {
            if (s0 - area.x0 > x) std::copy(from + x, from + (s0 - area.x0), to + x);
            x = std::max(x, s1 - area.x0);
        }
        if (x < w) std::copy(from + x, from + w, to + x);
    }
}

}  // namespace flash::render
