/*
 * Keeps the activated plugins as bits of one function-local static, indexed by enum value; a third
 * enumerator needs a wider bitset, since set and test throw std::out_of_range.
 */
#include "flash/tween/TweenPlugin.h"

#include <bitset>

namespace flash::tween {
namespace {
std::bitset<2>& active() {
    static std::bitset<2> plugins;
    return plugins;
}
}  // namespace

void TweenPlugin::activate(std::initializer_list<Plugin> plugins) {
    for (Plugin p : plugins) active().set(static_cast<size_t>(p));
}

bool TweenPlugin::isActive(Plugin plugin) {
    return active().test(static_cast<size_t>(plugin));
}

void TweenPlugin::deactivateAll() {
    active().reset();
}

}  // namespace flash::tween
