// A display object that states its own extent: centring and measuring use it instead of the drawn bounds.
#pragma once
#include <memory>

#include "flash/geom/Rectangle.h"

namespace com::jostrel::instance {

class IManualSize {
public:
    virtual ~IManualSize() = default;
    virtual std::shared_ptr<flash::geom::Rectangle> viewRectangle() const = 0;
};

}  // namespace com::jostrel::instance
