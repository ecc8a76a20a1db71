// Registers a framework interface by its full name: a record without constructor, found by name only.
#pragma once
#include <memory>
#include <string>

#include "flash/core/ClassInfo.h"
#include "flash/core/NativeLibrary.h"

namespace com::jostrel::ui::core {

inline bool registerInterface(std::u16string fullName) {
    flash::NativeLibrary::named("preloader").add(std::make_shared<flash::ClassInfo>(std::move(fullName), u"", "preloader"));
    return true;
}

}  // namespace com::jostrel::ui::core
