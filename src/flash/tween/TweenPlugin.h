// The value-animation library's plugins, which a movie activates once for the run: scaling and
// turning about the centre, and a blur that follows the motion.
#pragma once
#include <initializer_list>

namespace flash::tween {

enum class Plugin { TransformAroundCenter, MotionBlur };

class TweenPlugin {
public:
    // Activating a plugin again changes nothing.
    static void activate(std::initializer_list<Plugin> plugins);
    static bool isActive(Plugin plugin);
    // Tests start from no plugin.
    static void deactivateAll();
};

}  // namespace flash::tween
