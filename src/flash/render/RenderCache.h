// Pixels the stage's renderer keeps for one display object: its finished layer (drawing, children,
// mask and filters) and a bitmap's pixels through its colour transform.
#pragma once
#include <cairo.h>

#include <cstdint>
#include <vector>

#include "flash/geom/ColorTransform.h"
#include "flash/geom/Matrix.h"
#include "flash/geom/Rectangle.h"

namespace flash::display {
class DisplayObject;
}

namespace flash::render {

// A mask as a layer used it: the object and its matrix to the device.
struct MaskPlace {
    const display::DisplayObject* object = nullptr;
    geom::Affine matrix;
    bool operator==(const MaskPlace&) const = default;
};

// Everything a layer's pixels depend on besides the object's own state, which a change mark covers.
struct LayerKey {
    geom::Affine matrix;
    geom::ColorAdjust color;
    geom::Rect visible;
    const display::DisplayObject* mask = nullptr;
    geom::Affine maskMatrix;
    geom::ColorAdjust maskColor;
    bool alphaMask = false;
    std::vector<MaskPlace> clips;  // the clip layers over it, innermost first
    bool operator==(const LayerKey&) const = default;
};

struct RenderCache {
    RenderCache() = default;
    ~RenderCache();
    RenderCache(const RenderCache&) = delete;
    RenderCache& operator=(const RenderCache&) = delete;

    void dropLayer();
    void dropTint();
    void keepLayer(cairo_surface_t* surface, const LayerKey& key);
    void keepTint(cairo_surface_t* surface, uint64_t version, const geom::ColorAdjust& color);

    // The mask as the last paint saw it, so that a mask moved from above is noticed. First, as the
    // check before every frame reads them and nothing else.
    const display::DisplayObject* watchedMask = nullptr;
    geom::Affine watchedMaskMatrix;
    bool watched = false;
    cairo_surface_t* layer = nullptr;
    LayerKey layerKey;
    cairo_surface_t* tint = nullptr;
    uint64_t tintVersion = 0;
    geom::ColorAdjust tintColor;
};

}  // namespace flash::render
