/*
 * Creates the drawing on first access and answers bounds and hit queries from it, an undrawn shape
 * having empty bounds and no hits.
 */
#include "flash/display/Shape.h"

#include "flash/core/Registration.h"

namespace flash::display {

Shape::~Shape() {
    // Callers may still hold the shared Graphics, so its raw pointer back to this shape must be
    // cleared.
    if (graphics_) graphics_->setShownBy(nullptr);
}

std::shared_ptr<Graphics> Shape::graphics() {
    if (!graphics_) {
        graphics_ = create<Graphics>();
        graphics_->setShownBy(this);
    }
    return graphics_;
}

geom::Rect Shape::contentBounds(bool withStrokes) const {
    return graphics_ ? graphics_->bounds(withStrokes) : geom::Rect{};
}

bool Shape::contentHits(double lx, double ly) const {
    return graphics_ && graphics_->hits(lx, ly);
}

namespace {
const auto registration = Registration<Shape>(u"flash.display.Shape", u"flash.display.DisplayObject")
                              .getter(u"graphics", &Shape::graphics);
}  // namespace

}  // namespace flash::display
