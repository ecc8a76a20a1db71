// The runtime's view of a display object's matrix and colour transform (DisplayObject.transform).
#pragma once
#include <memory>

#include "flash/core/Object.h"
#include "flash/geom/ColorTransform.h"
#include "flash/geom/Matrix.h"
#include "flash/geom/Rectangle.h"

namespace flash::display {
class DisplayObject;
}

namespace flash::geom {

class Transform : public Object {
public:
    explicit Transform(std::shared_ptr<display::DisplayObject> target);

    // Copies out; setting applies to the object at once.
    std::shared_ptr<Matrix> matrix() const;
    void setMatrix(const std::shared_ptr<Matrix>& m);
    std::shared_ptr<ColorTransform> colorTransform() const;
    void setColorTransform(const std::shared_ptr<ColorTransform>& c);
    std::shared_ptr<Matrix> concatenatedMatrix() const;
    std::shared_ptr<ColorTransform> concatenatedColorTransform() const;
    // The object's bounds on the stage, in whole pixels.
    std::shared_ptr<Rectangle> pixelBounds() const;

    Affine matrixValue() const;
    ColorAdjust colorValue() const;

private:
    const display::DisplayObject& target() const;
    display::DisplayObject& target();
    std::shared_ptr<display::DisplayObject> target_;
};

}  // namespace flash::geom
