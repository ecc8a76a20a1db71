/*
 * Wraps the component factory's calls so that a failed one yields null and a log line instead of
 * an exception. The typed helpers all go through part, which runs the factory call at once and
 * catches its errors, and then cast the result. Callers must therefore expect null from any of
 * them.
 */
#include "register/CreationArt.h"

#include <exception>

#include "com/jostrel/ui/ComponentFactory.h"
#include "flash/core/Trace.h"

namespace register_ {

using com::jostrel::ui::ComponentFactory;

void CreationArt::missing(std::u16string_view name) {
    flash::trace(u"register: no art for " + std::u16string(name) + u", the part is left out");
}

// Treats an exception derived from std::exception and a null result alike: one log line with the
// name, then null.
std::shared_ptr<flash::Object> CreationArt::part(std::u16string_view name,
                                                 const std::function<std::shared_ptr<flash::Object>()>& make) {
    std::shared_ptr<flash::Object> made;
    try {
        made = make();
    } catch (const std::exception&) {
        made = nullptr;
    }
    if (!made) missing(name);
    return made;
}

// The cast follows part, so an object that is no display object also comes back as null, but
// without a log line.
std::shared_ptr<flash::display::DisplayObject> CreationArt::made(std::u16string_view name) {
    return std::dynamic_pointer_cast<flash::display::DisplayObject>(
        part(name, [&] { return ComponentFactory::Instance()->creat(name); }));
}

std::shared_ptr<flash::display::DisplayObject> CreationArt::bitmap(std::u16string_view name) {
    return std::dynamic_pointer_cast<flash::display::DisplayObject>(
        part(name, [&] { return ComponentFactory::Instance()->creatBitmap(name); }));
}

std::shared_ptr<flash::Object> CreationArt::componentPart(std::u16string_view style) {
    return part(style, [&] { return ComponentFactory::Instance()->creatComponentByStylename(style); });
}

// name and arguments are captured by reference, which holds because part calls make before it
// returns.
std::shared_ptr<flash::Object> CreationArt::customPart(std::u16string_view style, std::span<const flash::Value> args) {
    return part(style, [&] { return ComponentFactory::Instance()->creatCustomObject(style, args); });
}

}  // namespace register_
