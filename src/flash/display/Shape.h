// A display object that only shows vector drawing: no children, no input of its own.
#pragma once
#include <memory>

#include "flash/display/DisplayObject.h"
#include "flash/display/Graphics.h"

namespace flash::display {

class Shape : public DisplayObject {
public:
    ~Shape() override;
    std::shared_ptr<Graphics> graphics();
    const Graphics* graphicsIfAny() const { return graphics_.get(); }

    geom::Rect contentBounds(bool withStrokes) const override;
    bool contentHits(double localX, double localY) const override;

private:
    std::shared_ptr<Graphics> graphics_;
};

}  // namespace flash::display
