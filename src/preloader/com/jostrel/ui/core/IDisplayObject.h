// The framework's interface for anything that behaves as a display object.
#pragma once
#include <memory>

#include "flash/display/DisplayObject.h"

namespace com::jostrel::ui::core {

// The display members (alpha, filters, bounds, hit tests, ...) are those of the display object
// that asDisplayObject gives; a component answers with its sprite's own.
class IDisplayObject {
public:
    virtual ~IDisplayObject() = default;
    virtual std::shared_ptr<flash::display::DisplayObject> asDisplayObject() = 0;
};

}  // namespace com::jostrel::ui::core
