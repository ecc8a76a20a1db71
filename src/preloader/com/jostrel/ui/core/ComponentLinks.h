// What the component base calls in the tip manager, the component factory and the display utilities.
// Those classes plug themselves in here when they register, so that the base neither depends on
// them nor waits for them: a link that is not set is a step that does nothing.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "flash/filters/BitmapFilter.h"

namespace com::jostrel::ui::core {

class Component;

struct ComponentLinks {
    // Registers the component for roll-over and shows its tip again when it is the one showing.
    std::function<void(const std::shared_ptr<Component>&)> addTip;
    std::function<void(const std::shared_ptr<Component>&)> removeTip;
    // Forgets an id in the factory's registry of live components.
    std::function<void(int32_t componentid)> removeComponent;
    // The one shared grey filter of a disabled component.
    std::function<std::shared_ptr<flash::filters::BitmapFilter>()> grayFilter;

    static ComponentLinks& get();
};

}  // namespace com::jostrel::ui::core
