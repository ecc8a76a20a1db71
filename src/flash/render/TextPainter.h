// Draws a text field with Cairo: background, border and its laid-out glyphs.
#pragma once
#include <cairo.h>

#include "flash/geom/ColorTransform.h"
#include "flash/geom/Matrix.h"

namespace flash::text {
class TextField;
}

namespace flash::render {

class TextPainter {
public:
    static void paint(cairo_t* cr, const text::TextField& field, const geom::Affine& m, const geom::ColorAdjust& color,
                      bool maskOnly);
};

}  // namespace flash::render
