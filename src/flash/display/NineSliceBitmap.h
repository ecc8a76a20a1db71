// A bitmap that keeps its source pixels and redraws them at any size in 3 x 3 cells: corners
// unscaled, edges stretched along their edge, the centre both ways.
#pragma once
#include <memory>
#include <optional>

#include "flash/display/Bitmap.h"

namespace flash::display {

class NineSliceBitmap : public Bitmap {
public:
    explicit NineSliceBitmap(std::shared_ptr<BitmapData> source = nullptr, std::u16string pixelSnapping = u"auto",
                             bool smoothing = false);

    // The grid in source pixels; it must lie within the source (ArgumentError otherwise). Setting
    // it redraws at the current drawn size and leaves the scale at 1.
    std::shared_ptr<geom::Rectangle> scale9Grid() const;
    void setScale9Grid(const std::shared_ptr<geom::Rectangle>& grid);
    // With a grid the bitmap is redrawn at that size, never below the corners' sum; without, it scales.
    void setWidth(double v) override;
    void setHeight(double v) override;
    void setBitmapData(const std::shared_ptr<BitmapData>& data) override;
    const std::shared_ptr<BitmapData>& source() const { return source_; }
    // Frees both pixel copies and leaves the parent.
    void dispose();

private:
    void redraw(double width, double height);

    std::shared_ptr<BitmapData> source_;
    std::optional<geom::Rect> grid_;
};

}  // namespace flash::display
