/*
 * Gives access to a display object's matrix and colour through the runtime's Transform class. It
 * keeps no copy of either: each getter asks the target and wraps the answer in a new object, and
 * each setter passes plain values on to the target. Changing a returned Matrix or ColorTransform
 * therefore has no effect until it is assigned back.
 */
#include "flash/geom/Transform.h"

#include <cmath>

#include "flash/core/Registration.h"
#include "flash/display/DisplayObjectContainer.h"

namespace flash::geom {

Transform::Transform(std::shared_ptr<display::DisplayObject> target) : target_(std::move(target)) {
    // Tests the member, since the parameter has already been moved from. Throwing here lets the
    // other methods dereference target_ without a check.
    if (!target_) throw ArgumentError(u"Error #2007: Parameter displayObject must be non-null.", 2007);
}

const display::DisplayObject& Transform::target() const {
    return *target_;
}

display::DisplayObject& Transform::target() {
    return *target_;
}

// Returns the plain value, sparing callers the Matrix object that matrix() creates.
Affine Transform::matrixValue() const {
    return target().matrix();
}

ColorAdjust Transform::colorValue() const {
    return target().colorAdjust();
}

std::shared_ptr<Matrix> Transform::matrix() const {
    return create<Matrix>(target().matrix());
}

void Transform::setMatrix(const std::shared_ptr<Matrix>& m) {
    if (!m) throw errors::nullParameter(u"value");
    // Only the six numbers are handed over, so later changes to m do not reach the target.
    target().setMatrix(m->affine());
}

std::shared_ptr<ColorTransform> Transform::colorTransform() const {
    return create<ColorTransform>(target().colorAdjust());
}

void Transform::setColorTransform(const std::shared_ptr<ColorTransform>& c) {
    if (!c) throw errors::nullParameter(u"value");
    target().setColorAdjust(c->adjust());
}

std::shared_ptr<Matrix> Transform::concatenatedMatrix() const {
    return create<Matrix>(target().concatenatedMatrix());
}

std::shared_ptr<ColorTransform> Transform::concatenatedColorTransform() const {
    return create<ColorTransform>(target().concatenatedColor());
}

std::shared_ptr<Rectangle> Transform::pixelBounds() const {
    // Climbs to the outermost ancestor, which is the target itself when it has no parent, and
    // measures the bounds in that object's space.
    const display::DisplayObject* top = &target();
    while (top->parent()) top = top->parent();
    const Rect b = target().boundsIn(top, true);
    const double l = std::floor(b.x), t = std::floor(b.y);
    // Rounds the edges outwards instead of the size, so partly covered pixels are included. With x
    // 1.8 and width 2.4 the edges 1.8 and 4.2 become 1 and 5, giving width 4; rounding the width
    // alone would give 3 and cut off the last pixel.
    return create<Rectangle>(l, t, std::ceil(b.right()) - l, std::ceil(b.bottom()) - t);
}

namespace {
// The concatenated values and pixelBounds are registered as getters only, as they are derived from
// the target and have no setter.
const auto registration = Registration<Transform>(u"flash.geom.Transform", u"Object")
                              .constructor<std::shared_ptr<display::DisplayObject>>()
                              .accessor(u"matrix", &Transform::matrix, &Transform::setMatrix)
                              .accessor(u"colorTransform", &Transform::colorTransform, &Transform::setColorTransform)
                              .getter(u"concatenatedMatrix", &Transform::concatenatedMatrix)
                              .getter(u"concatenatedColorTransform", &Transform::concatenatedColorTransform)
                              .getter(u"pixelBounds", &Transform::pixelBounds);
}  // namespace

}  // namespace flash::geom
