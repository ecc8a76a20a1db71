// Rasterises a whole display list or a bitmap into a BitmapData's pixels in one go: the stage redrawn
// in full, an object's content for BitmapData.draw, a bitmap through a matrix.
#pragma once
#include "flash/display/BitmapData.h"
#include "flash/geom/ColorTransform.h"
#include "flash/geom/Matrix.h"

namespace flash::display {
class DisplayObject;
class Stage;
}  // namespace flash::display

namespace flash::render {

class Renderer {
public:
    // The stage over its background colour, placed on the target by toDevice.
    static void renderStage(display::Stage& stage, display::BitmapData& target, const geom::Affine& toDevice);
    // The object's content and children, without its own transform, filters or mask (BitmapData.draw).
    static void drawObject(display::BitmapData& target, const display::DisplayObject& source,
                           const geom::Affine& matrix, const geom::ColorAdjust& color, const geom::Rect* clip,
                           bool smoothing);
    static void drawBitmap(display::BitmapData& target, const display::BitmapData& source, const geom::Affine& matrix,
                           const geom::ColorAdjust& color, const geom::Rect* clip, bool smoothing);
};

}  // namespace flash::render
