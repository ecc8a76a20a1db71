/*
 * Draws into a bitmap's Cairo surface without keeping anything between calls. Each entry point
 * gives up on a disposed target, makes its own context, paints, and destroys the context before it
 * marks the target dirty. Display objects go through a Painter, while a single bitmap is painted
 * here with Cairo directly.
 */
#include "flash/render/Renderer.h"

#include <cairo.h>

#include <algorithm>

#include "flash/display/Stage.h"
#include "flash/render/Painter.h"
#include "flash/render/VectorPainter.h"

namespace flash::render {
namespace {

// The clip is set while the matrix is still the identity, so its rectangle is in target
// coordinates. The caller owns the context and must destroy it.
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
    Painter::fillBackground(cr, stage.color());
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
    if (target.disposed() || source.disposed() || Painter::singular(matrix)) return;
    cairo_t* cr = contextOn(target, clip);
    cairo_surface_t* surface = source.surface();
    cairo_surface_flush(surface);
    const cairo_matrix_t cm = cairoMatrix(matrix);
    cairo_set_matrix(cr, &cm);
    // Either branch yields one owned reference, so a single destroy fits both. An alpha-only
    // colour needs no tinted copy: am = 0.5 goes to the paint call as half opacity.
    cairo_surface_t* src = color.isAlphaOnly() ? cairo_surface_reference(surface) : tintedSurface(surface, color);
    cairo_set_source_surface(cr, src, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), smoothing ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST);
    // Clipping to the bitmap's own rectangle stops the smoothing filter from spilling past its
    // transformed edges.
    cairo_rectangle(cr, 0, 0, cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface));
    cairo_clip(cr);
    cairo_paint_with_alpha(cr, color.isAlphaOnly() ? std::clamp(color.am, 0.0, 1.0) : 1.0);
    cairo_surface_destroy(src);
    cairo_destroy(cr);
    target.markDirty();
}

}  // namespace flash::render
