/*
 * Bridges style texts to the component factory and the class utilities, checking that a style
 * really yields a display.
 */
#include "com/jostrel/ui/core/StyleObjects.h"

#include <vector>

#include "com/jostrel/ui/ComponentFactory.h"
#include "com/jostrel/utils/ClassUtils.h"
#include "flash/core/Error.h"

namespace com::jostrel::ui::core {

std::shared_ptr<flash::display::DisplayObject> displayFromStyle(std::u16string_view style) {
    auto made = ComponentFactory::Instance()->creat(style);
    auto display = std::dynamic_pointer_cast<flash::display::DisplayObject>(made);
    // A null result passes through as null; only an object of another kind raises the error.
    if (made && !display) throw flash::errors::coercionFailed(made->toString(), u"flash.display::DisplayObject");
    return display;
}

std::shared_ptr<flash::Object> instanceFromList(std::u16string_view className, std::u16string_view list) {
    std::vector<flash::Value> args;
    // Every piece goes in as a text value, in list order.
    for (auto& piece : ComponentFactory::parasArgs(list)) args.emplace_back(std::move(piece));
    return utils::ClassUtils::CreatInstance(className, args);
}

}  // namespace com::jostrel::ui::core
