// The band shine (effect type 2): a brightened, glowing snapshot over the target, shown through a
// diagonal band of light that sweeps across it one step per stage frame.
#pragma once
#include "com/jostrel/effect/BaseEffect.h"
#include "com/jostrel/effect/ShineLayers.h"
#include "edition/PreloaderRun.h"

namespace flash::events {
class Event;
}

namespace com::jostrel::effect {

class ShinerAnimation : public BaseEffect {
public:
    static constexpr double DEFAULT_SPEED = 15;

    explicit ShinerAnimation(int32_t id);
    ~ShinerAnimation() override;

    void init(const std::shared_ptr<flash::display::DisplayObject>& target,
              const std::shared_ptr<flash::Array>& data) override;
    void play() override;
    void stop() override;
    void dispose() override;

    const ShineOptions& options() const { return _options; }
    const ShineLayers& layers() const { return _layers; }
    double startPos() const { return _start; }
    double currentPos() const { return _current; }
    double endPos() const { return _end; }

private:
    void onFrame(flash::events::Event& event);

    ShineOptions _options{.speed = DEFAULT_SPEED};
    ShineLayers _layers;
    double _start = 0;
    double _current = 0;
    double _end = 0;
    edition::RunHold frames_;  // the stage's frames while it plays
};

}  // namespace com::jostrel::effect
