/*
 * Publishes the three type codes as constants of a registered class, taken from the header values
 * that EffectManager switches on, so the two cannot drift apart.
 */
#include "com/jostrel/effect/EffectTypes.h"

#include "flash/core/Registration.h"

namespace com::jostrel::effect {
namespace {
using T = EffectTypes;
const auto registration = flash::Registration<T>(u"com.jostrel.effect.EffectTypes", u"Object", "preloader")
                              .constant(u"ADD_MOVIE_EFFECT", T::ADD_MOVIE_EFFECT)
                              .constant(u"SHINER_ANIMATION", T::SHINER_ANIMATION)
                              .constant(u"ALPHA_SHINER_ANIMATION", T::ALPHA_SHINER_ANIMATION);
}  // namespace
}  // namespace com::jostrel::effect
