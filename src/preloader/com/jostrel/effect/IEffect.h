// A display effect: initialised once on a target with its arguments, played and stopped any number
// of times, disposed once; kept by its id in the effect registry.
#pragma once
#include <cstdint>
#include <memory>

#include "com/jostrel/ui/core/Disposeable.h"
#include "flash/core/Array.h"
#include "flash/display/DisplayObject.h"

namespace com::jostrel::effect {

class IEffect : public ui::core::Disposeable {
public:
    virtual void init(const std::shared_ptr<flash::display::DisplayObject>& target,
                      const std::shared_ptr<flash::Array>& data) = 0;
    virtual void stop() = 0;
    virtual void play() = 0;
    virtual std::shared_ptr<flash::display::DisplayObject> target() const = 0;
    virtual int32_t id() const = 0;
    virtual void setId(int32_t value) = 0;
};

}  // namespace com::jostrel::effect
