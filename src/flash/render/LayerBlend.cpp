/*
 * Composites a finished layer surface onto a Cairo context's target. blendLayer() first asks
 * blendShows() whether the mode draws at all, then either hands the work to a Cairo operator or,
 * for Subtract and Invert, runs blendByHand(), which mixes pixels directly through separable().
 * Both ways work in device pixels under an identity matrix, and the context's state is restored
 * afterwards.
 */
#include "flash/render/LayerBlend.h"

#include <algorithm>
#include <cmath>

#include "flash/render/PixelView.h"

namespace flash::render {
namespace {

using display::BlendMode;

cairo_operator_t operatorOf(BlendMode mode) {
    switch (mode) {
        case BlendMode::Multiply: return CAIRO_OPERATOR_MULTIPLY;
        case BlendMode::Screen: return CAIRO_OPERATOR_SCREEN;
        case BlendMode::Lighten: return CAIRO_OPERATOR_LIGHTEN;
        case BlendMode::Darken: return CAIRO_OPERATOR_DARKEN;
        case BlendMode::Difference: return CAIRO_OPERATOR_DIFFERENCE;
        case BlendMode::Add: return CAIRO_OPERATOR_ADD;
        case BlendMode::Overlay: return CAIRO_OPERATOR_OVERLAY;
        case BlendMode::Hardlight: return CAIRO_OPERATOR_HARD_LIGHT;
        case BlendMode::Alpha: return CAIRO_OPERATOR_DEST_IN;
        case BlendMode::Erase: return CAIRO_OPERATOR_DEST_OUT;
        // Normal and any other mode without a case land here; Subtract and Invert are diverted by
        // blendLayer() before this lookup.
        default: return CAIRO_OPERATOR_OVER;
    }
}

PixelView viewOf(cairo_surface_t* s) {
    return {reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(s)), cairo_image_surface_get_width(s),
            cairo_image_surface_get_height(s), cairo_image_surface_get_stride(s) / 4};
}

// One premultiplied pixel of the layer (s) over one of the target (d), by the separable blend
// function B of the unpremultiplied colours: what Cairo has no operator for.
template <class B>
uint32_t separable(uint32_t s, uint32_t d, B blend) {
    const double as = (s >> 24) / 255.0, ab = (d >> 24) / 255.0;
    uint32_t out = static_cast<uint32_t>(std::lround((as + ab - as * ab) * 255)) << 24;
    for (int shift : {16, 8, 0}) {
        const double cs = ((s >> shift) & 0xFF) / 255.0, cb = ((d >> shift) & 0xFF) / 255.0;
        // Colours are divided by alpha for the blend function, and either alpha at zero skips the
        // division. With both pixels opaque, Subtract of source 64 from target 192 gives 128.
        const double mixed = as > 0 && ab > 0 ? blend(cs / as, cb / ab) : 0;
        const double c = cs * (1 - ab) + cb * (1 - as) + as * ab * mixed;
        out |= static_cast<uint32_t>(std::clamp(std::lround(c * 255), 0L, 255L)) << shift;
    }
    return out;
}

// Subtract and invert, pixel by pixel within the box and the context's clip.
void blendByHand(cairo_t* cr, cairo_surface_t* layer, const PixelBox& box, double alpha, BlendMode mode) {
    cairo_surface_t* target = cairo_get_target(cr);
    if (cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE ||
        cairo_image_surface_get_format(target) != CAIRO_FORMAT_ARGB32)
        return;
    double cx0, cy0, cx1, cy1;
    // The extents come in user space, which is device space here because blendLayer() has set the
    // identity matrix.
    cairo_clip_extents(cr, &cx0, &cy0, &cx1, &cy1);
    const PixelView to = viewOf(target), from = viewOf(layer);
    const PixelBox area = box.clipped({static_cast<int32_t>(std::floor(cx0)), static_cast<int32_t>(std::floor(cy0)),
                                       static_cast<int32_t>(std::ceil(cx1)), static_cast<int32_t>(std::ceil(cy1))})
                              .clipped({0, 0, to.width, to.height});
    if (area.empty()) return;
    // Pending Cairo drawing must reach memory before the pixels are read directly; the dirty mark
    // at the end tells Cairo they changed.
    cairo_surface_flush(target);
    cairo_surface_flush(layer);
    const auto k = static_cast<uint32_t>(std::lround(std::clamp(alpha, 0.0, 1.0) * 255));
    for (int y = area.y0; y < area.y1; ++y) {
        // Shifted back by box.x0 so that one device x indexes both rows: with box.x0 at 10, s[10]
        // is the layer's first pixel.
        const uint32_t* s = from.row(y - box.y0) - box.x0;
        uint32_t* d = to.row(y);
        for (int x = area.x0; x < area.x1; ++x) {
            uint32_t p = s[x];
            if (k < 255) {
                uint32_t scaled = 0;
                // All four bytes fade together, which keeps the pixel premultiplied: 200 at k 128
                // becomes (25600 + 127) / 255 = 100.
                for (int shift = 0; shift < 32; shift += 8) scaled |= ((((p >> shift) & 0xFF) * k + 127) / 255) << shift;
                p = scaled;
            }
            // A transparent source leaves the target as it is in both modes, so mixing is skipped.
            if ((p >> 24) == 0) continue;
            d[x] = mode == BlendMode::Subtract ? separable(p, d[x], [](double cs, double cb) { return std::max(0.0, cb - cs); })
                                              : separable(p, d[x], [](double, double cb) { return 1 - cb; });
        }
    }
    cairo_surface_mark_dirty_rectangle(target, area.x0, area.y0, area.x1 - area.x0, area.y1 - area.y0);
}

}  // namespace

bool blendShows(BlendMode mode, bool insideLayer) {
    return insideLayer || (mode != BlendMode::Alpha && mode != BlendMode::Erase);
}

void blendLayer(cairo_t* cr, cairo_surface_t* layer, const PixelBox& box, double alpha, BlendMode mode,
                bool insideLayer) {
    if (!blendShows(mode, insideLayer)) return;
    alpha = std::clamp(alpha, 0.0, 1.0);
    cairo_save(cr);
    cairo_identity_matrix(cr);
    if (mode == BlendMode::Subtract || mode == BlendMode::Invert) {
        blendByHand(cr, layer, box, alpha, mode);
    } else {
        const cairo_operator_t op = operatorOf(mode);
        // Over leaves alone what the layer does not cover; the others are held to its box.
        if (op != CAIRO_OPERATOR_OVER) {
            // DEST_IN is unbounded in Cairo: without this clip it would clear the target beyond
            // the layer's edges too.
            cairo_rectangle(cr, box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0);
            cairo_clip(cr);
        }
        cairo_set_operator(cr, op);
        cairo_set_source_surface(cr, layer, box.x0, box.y0);
        cairo_paint_with_alpha(cr, alpha);
    }
    cairo_restore(cr);
}

}  // namespace flash::render
