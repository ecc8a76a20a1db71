// Paints a display list with Cairo: transforms, colour transforms, alpha, masks, filters, vector
// drawing, bitmaps and text. The stage's renderer adds what it keeps between frames.
#pragma once
#include <cairo.h>

#include <optional>
#include <vector>

#include "flash/geom/ColorTransform.h"
#include "flash/geom/Matrix.h"
#include "flash/geom/Rectangle.h"
#include "flash/render/PixelBox.h"

namespace flash::display {
class Bitmap;
class DisplayObject;
}  // namespace flash::display

namespace flash::render {

class StageRenderer;

// Where a filtered or masked object's layer goes on the device, in whole pixels.
struct LayerPlace {
    int32_t x0, y0, width, height;
    PixelBox box() const { return {x0, y0, x0 + width, y0 + height}; }
};

class Painter {
public:
    // The visible area (for cutting layers) is the context's clip.
    Painter(cairo_t* cr, const display::DisplayObject& root, const geom::Affine& rootToDevice, bool smoothing);

    // Painting for the stage's renderer: layers and tints kept between frames, the visible area
    // given, and with `damage` only the objects whose boxes meet it (each drawn whole).
    void retain(StageRenderer* renderer, const geom::Rect& visible, const std::vector<PixelBox>* damage);

    void node(const display::DisplayObject& o, const geom::Affine& m, const geom::ColorAdjust& c, bool maskOnly,
              bool asMask);
    void content(const display::DisplayObject& o, const geom::Affine& m, const geom::ColorAdjust& c, bool maskOnly);
    void children(const display::DisplayObject& o, const geom::Affine& m, const geom::ColorAdjust& c, bool maskOnly);

    static bool singular(const geom::Affine& m);
    // The stage's background colour over everything inside the clip.
    static void fillBackground(cairo_t* cr, uint32_t rgb);
    // Whether the object paints through a layer of its own.
    static bool layered(const display::DisplayObject& o);
    // The clip layers over the object, innermost first.
    static std::vector<const display::DisplayObject*> clipChain(const display::DisplayObject& o);
    static std::optional<LayerPlace> placeLayer(const display::DisplayObject& o, const geom::Affine& m,
                                                const geom::Rect& visible);
    // A bitmap's matrix once snapped to whole pixels as its snapping asks.
    static geom::Affine placedBitmap(const display::Bitmap& b, const geom::Affine& m);
    // The mask's matrix to the device.
    geom::Affine deviceMatrixOf(const display::DisplayObject& o) const;

private:
    // `asMask`: the layer is a mask's, laid down plainly whatever the object's blend mode.
    void layer(const display::DisplayObject& o, const geom::Affine& m, const geom::ColorAdjust& c, bool asMask);
    cairo_surface_t* paintLayer(const display::DisplayObject& o, const geom::Affine& m, const geom::ColorAdjust& inner,
                                const LayerPlace& place);
    // Keeps of the layer only what lies inside the mask's shape (or, as an alpha mask, its alpha).
    void maskLayer(cairo_t* lcr, const LayerPlace& place, const display::DisplayObject& mask, bool alphaMask) const;
    void bitmap(const display::Bitmap& b, const geom::Affine& m, const geom::ColorAdjust& c, bool maskOnly);
    cairo_surface_t* tintOf(const display::Bitmap& b, cairo_surface_t* surface, const geom::ColorAdjust& c);

    cairo_t* cr_;
    const display::DisplayObject& root_;
    geom::Affine rootToDevice_;
    bool smoothing_;
    geom::Rect visible_;
    bool insideLayer_ = false;  // painting into a parent's layer, where alpha and erase act
    StageRenderer* retained_ = nullptr;
    const std::vector<PixelBox>* damage_ = nullptr;
};

// A copy of a bitmap's pixels through a colour transform.
cairo_surface_t* tintedSurface(cairo_surface_t* source, const geom::ColorAdjust& c);

}  // namespace flash::render
