// Value animation: moves numeric properties of an object over time on the player's frames.
//
//   Tween::to(clip, 0.5, {.properties = {{u"alpha", 1}}, .ease = Easing::sineOut,
//                         .onComplete = [] { ... }});
//
// Properties are read and written by name, so anything reachable by setProperty animates; "blurX"
// and "blurY" of a display object are the amounts of its blur filter (BlurProperty). A tween takes
// over its properties from every tween of the same target that still runs or waits for its delay:
// the tween started last decides the end value, and a tween left with no property of its own ends
// without onComplete.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "flash/core/Object.h"
#include "flash/tween/Easing.h"

namespace flash::tween {

struct TweenVars {
    // For to(): the end values; for from(): the start values.
    std::vector<std::pair<std::u16string, double>> properties{};
    double delay = 0;  // seconds before the tween starts
    Ease ease = Easing::quadOut;
    std::function<void()> onUpdate{};    // after every step that moved the properties
    std::function<void()> onComplete{};  // once, after the last step
    int32_t repeat = 0;                // further cycles after the first; -1 repeats forever
    bool yoyo = false;                 // every other cycle runs backwards
};

class Tween : public Object {
public:
    // Animates from the values the target has when the tween starts (after its delay) to the
    // given ones. The target is held weakly: a tween whose target dies ends without callbacks.
    static std::shared_ptr<Tween> to(const std::shared_ptr<Object>& target, double duration, TweenVars vars);
    // Sets the given values at once and animates back to the values the target had.
    static std::shared_ptr<Tween> from(const std::shared_ptr<Object>& target, double duration, TweenVars vars);
    // Ends every tween of the target where it stands, without onComplete.
    static void killTweensOf(const Object* target);
    // True while a tween of the target runs or waits for its delay.
    static bool isTweening(const Object* target);
    // Ends every tween of the running player where it stands, without onComplete, and stops
    // listening for frames (the game that animated is gone).
    static void killAll();

    Tween(std::weak_ptr<Object> target, double duration, TweenVars vars);

    void kill();
    bool isActive() const { return active_; }
    double duration() const { return durationMs_ / 1000; }
    std::shared_ptr<Object> target() const { return target_.lock(); }

private:
    struct Engine;
    struct Track {
        std::u16string name;
        double start;
        double end;
    };

    static std::shared_ptr<Tween> launch(const std::shared_ptr<Object>& target, double duration, TweenVars vars,
                                         bool reversed);
    // Moves the properties to their place at `nowMs`; false once the tween is over.
    bool step(double nowMs);
    // The properties that a newer tween of the target takes over leave this one.
    void yield(const TweenVars& newer);
    void apply(Object& target, double progress);

    std::weak_ptr<Object> target_;
    const Object* targetKey_;
    double durationMs_;
    TweenVars vars_;
    std::vector<Track> tracks_;
    bool fromValues_ = false;  // from(): the given values are the start, the current ones the end
    bool started_ = false;
    bool active_ = true;
    double beginMs_ = 0;  // when the tween was made; it starts delay later
    std::weak_ptr<void> player_;
};

}  // namespace flash::tween
