// Draws a Graphics recording with Cairo, and tests points against its fills and lines.
#pragma once
#include <cairo.h>

#include "flash/display/Graphics.h"
#include "flash/geom/ColorTransform.h"
#include "flash/geom/Matrix.h"

namespace flash::render {

class VectorPainter {
public:
    // Draws in the space given by m; maskOnly draws every fill and line fully opaque.
    static void paint(cairo_t* cr, const display::Graphics& g, const geom::Affine& m, const geom::ColorAdjust& color,
                      bool maskOnly);
    static bool hits(const display::Graphics& g, double x, double y);
    // A device-space box that holds everything paint() draws through m: the paths' box with the
    // reach of the widest line (its miters and square caps included).
    static geom::Rect deviceBounds(const display::Graphics& g, const geom::Affine& m);
};

// The Cairo matrix of an affine transform.
cairo_matrix_t cairoMatrix(const geom::Affine& m);

}  // namespace flash::render
