/*
 * Keeps the target alive from init until dispose and carries the effect's id, and registers the
 * members that the derived effects inherit.
 */
#include "com/jostrel/effect/BaseEffect.h"

#include "flash/core/Registration.h"

namespace com::jostrel::effect {

BaseEffect::BaseEffect(int32_t id) : _id(id) {}

void BaseEffect::dispose() {
    _target = nullptr;
}

// The arguments are dropped here; a derived effect that needs them has to read them in its own
// init.
void BaseEffect::init(const std::shared_ptr<flash::display::DisplayObject>& target, const std::shared_ptr<flash::Array>&) {
    _target = target;
}

namespace {
using B = BaseEffect;
const auto registration = flash::Registration<B>(u"com.jostrel.effect.BaseEffect", u"Object", "preloader")
                              .constructor<int32_t>()
                              .method(u"dispose", &B::dispose)
                              .method(u"init", &B::init)
                              .method(u"stop", &B::stop)
                              .method(u"play", &B::play)
                              .getter(u"target", &B::target)
                              .accessor(u"id", &B::id, &B::setId);
}  // namespace

}  // namespace com::jostrel::effect
