/*
 * Manages the references a cache holds on its Cairo surfaces: keeping one adds a reference, so the
 * caller still releases its own, and replacing or destroying lets go of it.
 */
#include "flash/render/RenderCache.h"

namespace flash::render {

RenderCache::~RenderCache() {
    dropLayer();
    dropTint();
}

void RenderCache::dropLayer() {
    if (layer) cairo_surface_destroy(layer);
    // Cleared so that a second drop does not release the surface twice.
    layer = nullptr;
}

void RenderCache::dropTint() {
    if (tint) cairo_surface_destroy(tint);
    tint = nullptr;
}

void RenderCache::keepLayer(cairo_surface_t* surface, const LayerKey& key) {
    dropLayer();
    layer = cairo_surface_reference(surface);
    layerKey = key;
}

void RenderCache::keepTint(cairo_surface_t* surface, uint64_t version, const geom::ColorAdjust& color) {
    dropTint();
    tint = cairo_surface_reference(surface);
    tintVersion = version;
    tintColor = color;
}

}  // namespace flash::render
