// What the UI controls make from the texts of their style attributes: a display from a style or
// class name, a layout rule from a comma list.
#pragma once
#include <memory>
#include <string_view>

#include "flash/core/Object.h"
#include "flash/display/DisplayObject.h"

namespace com::jostrel::ui::core {

// ComponentFactory.creat of the name, which must give a display (or nothing).
std::shared_ptr<flash::display::DisplayObject> displayFromStyle(std::u16string_view style);

// ClassUtils.CreatInstance of the class with the pieces of the comma list as its arguments.
std::shared_ptr<flash::Object> instanceFromList(std::u16string_view className, std::u16string_view list);

template <class T>
std::shared_ptr<T> instanceFromList(std::u16string_view className, std::u16string_view list) {
    return std::dynamic_pointer_cast<T>(instanceFromList(className, list));
}

}  // namespace com::jostrel::ui::core
