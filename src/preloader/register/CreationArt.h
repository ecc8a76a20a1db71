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
#include "flash/core/Value.h"
#include "flash/display/DisplayObjectContainer.h"

namespace register_ {

class CreationArt {
public:
    CreationArt() = delete;

    // Where the creation screens' names start: the UI module's art classes, and the style set's styles.
    inline static const std::u16string ART = u"asset.mainloadingii.register.";
    inline static const std::u16string STYLE = u"mainloadingii.register.";

    // A part made by `make`; none, and the log line naming it, when making it fails or gives nothing.
    static std::shared_ptr<flash::Object> part(std::u16string_view name, const std::function<std::shared_ptr<flash::Object>()>& make);
    // The display object that the factory makes from a style or an art class of that name.
    static std::shared_ptr<flash::display::DisplayObject> made(std::u16string_view name);
    static std::shared_ptr<flash::display::DisplayObject> bitmap(std::u16string_view name);
    // The component the factory makes from a style, as T.
    template <class T>
    static std::shared_ptr<T> component(std::u16string_view style) {
        return std::dynamic_pointer_cast<T>(componentPart(style));
    }
    // The custom object the factory makes from a style with its constructor arguments, as T.
    template <class T>
    static std::shared_ptr<T> custom(std::u16string_view style, std::span<const flash::Value> args = {}) {
        return std::dynamic_pointer_cast<T>(customPart(style, args));
    }
    // The named child as T; none, and the log line, when the art lacks it.
    template <class T>
    static std::shared_ptr<T> child(const flash::display::DisplayObjectContainer* container, std::u16string_view name) {
        auto found = container ? std::dynamic_pointer_cast<T>(container->getChildByName(std::u16string(name))) : nullptr;
        if (!found && container) missing(name);
        return found;
    }
    // The log line of a part left out.
    static void missing(std::u16string_view name);

private:
    static std::shared_ptr<flash::Object> componentPart(std::u16string_view style);
    static std::shared_ptr<flash::Object> customPart(std::u16string_view style, std::span<const flash::Value> args);
};

}  // namespace register_
