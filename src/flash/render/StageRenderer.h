// Keeps the stage's surface between frames and repaints only where something changed: it finds the
// changed objects by their change marks, repaints where they were and where they are now, and keeps
// the layers of filtered and masked objects and the tints of bitmaps until those change. The
// pixels are those of a full redraw: a clip would cut shapes and Cairo rasterises cut shapes a
// little differently, so the objects that meet the damage are drawn whole, unclipped, and the
// pixels around the damage are put back afterwards.
#pragma once
#include <memory>
#include <vector>

#include "flash/geom/ColorTransform.h"
#include "flash/geom/Matrix.h"
#include "flash/render/PixelBox.h"

namespace flash::display {
class BitmapData;
class DisplayObject;
class Stage;
}  // namespace flash::display

namespace flash::render {

class StageRenderer {
public:
    void render(display::Stage& stage, display::BitmapData& surface, const geom::Affine& toDevice);
    // The object left the stage: what was under it shows again.
    void forget(display::DisplayObject& object);
    // A masked object was painted: its mask is checked before every frame, for changes made from
    // above it (a parent that moved) or off the display list.
    void watchMask(const display::DisplayObject& masked);

private:
    void checkMasks(display::Stage& stage);
    void update(display::Stage& stage, bool whole);
    void visit(display::DisplayObject& o, const geom::Affine& m, const geom::ColorAdjust& c, bool whole);
    PixelBox contentBox(const display::DisplayObject& o, const geom::Affine& m) const;
    void paint(display::Stage& stage, display::BitmapData& surface, const std::vector<PixelBox>* damage);
    // Everything that painting the object for the damage draws (each object whole).
    PixelBox drawnBox(const display::DisplayObject& o) const;
    static void restoreAround(display::BitmapData& surface, const PixelBox& area, const std::vector<uint32_t>& kept,
                              const std::vector<PixelBox>& damage);
    void damage(const PixelBox& box);
    geom::Affine maskMatrix(const display::DisplayObject& mask) const;
    // Clears the change marks of everything below the object (which the caller redraws whole).
    static void clearBelow(display::DisplayObject& o);
    static void clear(display::DisplayObject& o);
    static void dropKept(display::DisplayObject& o);

    const display::Stage* stage_ = nullptr;
    geom::Affine toDevice_;
    uint32_t color_ = 0;
    uint64_t surfaceVersion_ = 0;
    PixelBox bounds_;
    std::vector<PixelBox> damage_;
    std::vector<std::weak_ptr<display::DisplayObject>> watched_;
};

}  // namespace flash::render
