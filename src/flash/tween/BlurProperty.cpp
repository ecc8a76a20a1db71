/*
 * Maps the names "blurX" and "blurY" onto the first blur filter of a display object, adding the
 * filter on the first nonzero write and removing it once both amounts are 0. handles() must have
 * accepted the target and name first, because read() and write() cast without a check and take any
 * name other than "blurX" as "blurY".
 */
#include "flash/tween/BlurProperty.h"

#include <algorithm>

#include "flash/display/DisplayObject.h"
#include "flash/filters/BlurFilter.h"

namespace flash::tween {

namespace {

constexpr std::u16string_view kX = u"blurX";
constexpr std::u16string_view kY = u"blurY";

const filters::BlurFilter* firstBlur(const display::DisplayObject& display) {
    for (const auto& f : display.activeFilters())
        if (auto* blur = dynamic_cast<const filters::BlurFilter*>(f.get())) return blur;
    return nullptr;
}

}  // namespace

bool BlurProperty::handles(const Object& target, std::u16string_view name) {
    return (name == kX || name == kY) && dynamic_cast<const display::DisplayObject*>(&target) != nullptr;
}

double BlurProperty::read(const Object& target, std::u16string_view name) {
    const auto* blur = firstBlur(static_cast<const display::DisplayObject&>(target));
    if (!blur) return 0;
    return name == kX ? blur->blurX : blur->blurY;
}

void BlurProperty::write(Object& target, std::u16string_view name, double value) {
    auto& display = static_cast<display::DisplayObject&>(target);
    auto list = display.filters();
    auto it = std::find_if(list.begin(), list.end(),
                           [](const auto& f) { return dynamic_cast<filters::BlurFilter*>(f.get()) != nullptr; });
    if (it == list.end()) {
        // Writing 0 where there is no blur changes nothing, so no filter is created just to be
        // removed.
        if (value == 0) return;
        it = list.insert(list.end(), create<filters::BlurFilter>(0, 0));
    }
    auto& blur = static_cast<filters::BlurFilter&>(**it);
    (name == kX ? blur.blurX : blur.blurY) = value;
    if (blur.blurX == 0 && blur.blurY == 0) list.erase(it);
    // list is a local copy, so additions and removals reach the display object only through this
    // call.
    display.setFilters(list);
}

}  // namespace flash::tween
