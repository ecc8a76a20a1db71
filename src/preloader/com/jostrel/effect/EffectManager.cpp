/*
 * Makes effects from type codes and owns the registered ones through a single shared instance.
 * creatEffect is the full path: it creates the object, initialises it on the target and stores it
 * under its id, where getEffectByTarget can find it. removeEffect ends that life by disposing and
 * erasing. An effect made with creatEffectByEffectType alone still has to be initialised by the
 * caller and is not found by target.
 */
#include "com/jostrel/effect/EffectManager.h"

#include "com/jostrel/effect/AddMovieEffect.h"
#include "com/jostrel/effect/AlphaShinerAnimation.h"
#include "com/jostrel/effect/EffectTypes.h"
#include "com/jostrel/effect/ShinerAnimation.h"
#include "edition/ResetRegistry.h"
#include "flash/core/Error.h"
#include "flash/core/Registration.h"

namespace com::jostrel::effect {

using flash::Value;

namespace {
edition::PreloaderStatic<std::shared_ptr<EffectManager>> instance;
}

std::shared_ptr<EffectManager> EffectManager::Instance() {
    // Created on first use; the private Token keeps other code from constructing a second one.
    if (!*instance) instance = flash::create<EffectManager>(Token{});
    return *instance;
}

int32_t EffectManager::getEffectID() {
    return nextId_++;
}

std::shared_ptr<BaseEffect> EffectManager::creatEffectByEffectType(int32_t type) {
    switch (type) {
    case EffectTypes::ADD_MOVIE_EFFECT: return flash::create<AddMovieEffect>(getEffectID());
    case EffectTypes::SHINER_ANIMATION: return flash::create<ShinerAnimation>(getEffectID());
    case EffectTypes::ALPHA_SHINER_ANIMATION: return flash::create<AlphaShinerAnimation>(getEffectID());
    default: return nullptr;
    }
}

std::shared_ptr<BaseEffect> EffectManager::creatEffect(int32_t type, const std::shared_ptr<flash::Object>& target,
                                                       std::span<const Value> rest) {
    auto effect = creatEffectByEffectType(type);
    if (!effect) return nullptr;
    // The arguments are copied because an effect may keep the array after this call, while the
    // span only views the caller's memory.
    auto data = flash::create<flash::Array>(std::vector<Value>(rest.begin(), rest.end()));
    // A target that is no display object arrives as null. AddMovieEffect accepts that and shows
    // nothing; the shine effects throw, so they are not registered, though their id is used up.
    effect->init(std::dynamic_pointer_cast<flash::display::DisplayObject>(target), data);
    effects_[effect->id()] = effect;
    return effect;
}

// The map runs in ascending id order, which makes the lowest id win. A null target matches the
// first effect that has none.
std::shared_ptr<BaseEffect> EffectManager::getEffectByTarget(const std::shared_ptr<flash::Object>& target) const {
    for (const auto& [id, effect] : effects_)
        if (std::static_pointer_cast<flash::Object>(effect->target()) == target) return effect;
    return nullptr;
}

void EffectManager::removeEffect(const std::shared_ptr<BaseEffect>& effect) {
    if (!effect) throw flash::errors::nullReference();
    effect->dispose();
    // The entry is erased by the effect's present id, so that id must still be the one it was
    // registered under. An unregistered id erases nothing.
    effects_.erase(effect->id());
}

namespace {
using M = EffectManager;
const auto registration =
    flash::Registration<M>(u"com.jostrel.effect.EffectManager", u"Object", "preloader")
        .noConstructor()
        .staticAccessor(u"Instance", &M::Instance)
        .method(u"getEffectID", &M::getEffectID)
        .method(u"creatEffectByEffectType", &M::creatEffectByEffectType)
        .rawMethod(u"creatEffect",
                   [](M& m, std::span<const Value> a) -> Value {
                       // Two arguments are required and the rest go to the effect: for (1, target,
                       // movie, point), init receives movie and point.
                       if (a.size() < 2) throw flash::errors::argumentCount(u"creatEffect", 2, a.size());
                       return m.creatEffect(a[0].toInt32(), a[1].isObject() ? a[1].toObject() : nullptr, a.subspan(2));
                   })
        .method(u"getEffectByTarget", &M::getEffectByTarget)
        .method(u"removeEffect", &M::removeEffect);
}  // namespace

}  // namespace com::jostrel::effect
