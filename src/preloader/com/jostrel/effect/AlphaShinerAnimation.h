// The fading shine (effect type 3): a brightened, glowing snapshot over the target that fades in
// and out without end on the value-animation clock.
#pragma once
#include "com/jostrel/effect/BaseEffect.h"
#include "com/jostrel/effect/ShineLayers.h"

namespace com::jostrel::effect {

class AlphaShinerAnimation : public BaseEffect {
public:
    static constexpr double DEFAULT_SPEED = 0.75;

    explicit AlphaShinerAnimation(int32_t id);
    ~AlphaShinerAnimation() override;

    void init(const std::shared_ptr<flash::display::DisplayObject>& target,
              const std::shared_ptr<flash::Array>& data) override;
    void play() override;
    void stop() override;
    void dispose() override;

    const ShineOptions& options() const { return _options; }
    const ShineLayers& layers() const { return _layers; }

private:
    ShineOptions _options{.speed = DEFAULT_SPEED};
    ShineLayers _layers;
};

}  // namespace com::jostrel::effect
