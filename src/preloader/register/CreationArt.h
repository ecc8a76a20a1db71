// How the creation screens make their parts from the style set and the UI module's art: a part
// whose art class or named child the module lacks is left out with one log line, so that a module
// missing a piece still shows the rest of the screen.
#pragma once
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "flash/core/Object.h"
#include "flash/display/DisplayObjectContainer.h"

namespace register_ {

class CreationArt {
public:
    CreationArt() = delete;

    // A part made by `make`; none, and the log line naming it, when making it fails or gives nothing.
    static std::shared_ptr<flash::Object> part(std::u16string_view name, const std::function<std::shared_ptr<flash::Object>()>& make);
    // The display object that the factory makes from a style or an art class of that name.
    static std::shared_ptr<flash::display::DisplayObject> made(std::u16string_view name);
    static std::shared_ptr<flash::display::DisplayObject> bitmap(std::u16string_view name);
    // The named child as T; none, and the log line, when the art lacks it.
    template <class T>
    static std::shared_ptr<T> child(const flash::display::DisplayObjectContainer* container, std::u16string_view name) {
        auto found = container ? std::dynamic_pointer_cast<T>(container->getChildByName(std::u16string(name))) : nullptr;
        if (!found && container) missing(name);
        return found;
    }
    // The log line of a part left out.
    static void missing(std::u16string_view name);
};

}  // namespace register_
