// The base of every effect: a target and an id; playing and stopping do nothing.
#pragma once
#include "com/jostrel/effect/IEffect.h"
#include "flash/core/Object.h"

namespace com::jostrel::effect {

class BaseEffect : public flash::Object, public IEffect {
public:
    explicit BaseEffect(int32_t id);

    void dispose() override;
    void init(const std::shared_ptr<flash::display::DisplayObject>& target,
              const std::shared_ptr<flash::Array>& data) override;
    void stop() override {}
    void play() override {}
    std::shared_ptr<flash::display::DisplayObject> target() const override { return _target; }
    int32_t id() const override { return _id; }
    void setId(int32_t value) override { _id = value; }

protected:
    std::shared_ptr<flash::display::DisplayObject> _target;

private:
    int32_t _id;
};

}  // namespace com::jostrel::effect
