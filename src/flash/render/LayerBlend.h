// Lays a finished layer on what lies below it as a blend mode combines the two.
#pragma once
#include <cairo.h>

#include "flash/display/BlendMode.h"
#include "flash/render/PixelBox.h"

namespace flash::render {

// The layer's pixels stand at `box` on the context's target (device pixels), faded by `alpha`. Only
// the box takes part: outside it nothing changes, whatever the mode. Alpha and erase act on the
// layer of a parent (`insideLayer`) and draw nothing elsewhere.
bool blendShows(display::BlendMode mode, bool insideLayer);
void blendLayer(cairo_t* cr, cairo_surface_t* layer, const PixelBox& box, double alpha, display::BlendMode mode,
                bool insideLayer);

}  // namespace flash::render
