/*
 * Lays a masked snapshot over the target and fades it by tweening the mask's alpha between 0 and
 * 1. init reads the options, builds the layers and paints the mask once; play puts the layers
 * inside the target, which must be a container, and starts the tween. stop and dispose both end
 * that tween, which would otherwise repeat for good.
 */
#include "com/jostrel/effect/AlphaShinerAnimation.h"

#include <cmath>

#include "com/jostrel/utils/ObjectUtils.h"
#include "flash/core/Registration.h"
#include "flash/display/DisplayObjectContainer.h"
#include "flash/geom/Matrix.h"
#include "flash/tween/Tween.h"

namespace com::jostrel::effect {

using flash::Value;
using flash::tween::Tween;

AlphaShinerAnimation::AlphaShinerAnimation(int32_t id) : BaseEffect(id) {}
AlphaShinerAnimation::~AlphaShinerAnimation() = default;

void AlphaShinerAnimation::init(const std::shared_ptr<flash::display::DisplayObject>& target,
                                const std::shared_ptr<flash::Array>& data) {
    BaseEffect::init(target, data);
    // Only the first argument is read, as the options record; without an array the current options
    // stay.
    _options = _options.read(data ? data->get(0) : Value());
    // build throws on a null target, so the target can be used freely below.
    _layers = ShineLayers::build(target, _options);
    // Two equal stops: the fill is plain opaque white wherever the rectangle reaches.
    const double w = _layers.maskWidth, h = _layers.maskHeight;
    flash::geom::Matrix box;
    box.createGradientBox(w, h, 0, (w - _options.width) / 2, 0);
    const auto bounds = target->localBounds(true);
    auto g = _layers.mask->graphics();
    g->beginGradientFill(u"radial", {0xFFFFFF, 0xFFFFFF}, {1, 1}, {0, 255}, box.affine(), u"pad", u"linearRGB");
    // Adding the absolute origin makes up for bounds that start left of or above zero: with x -10
    // and w 160 the rectangle is 170 wide and ends at 160.
    g->drawRect(bounds.x, bounds.y, w + std::abs(bounds.x), h + std::abs(bounds.y));
    g->endFill();
    _layers.attachMask();
}

void AlphaShinerAnimation::play() {
    // There is no mask before init or after dispose, and a running tween means the effect is
    // already playing and must not restart.
    if (!_layers.mask || Tween::isTweening(_layers.mask.get())) return;
    auto holder = std::dynamic_pointer_cast<flash::display::DisplayObjectContainer>(_target);
    if (!holder) return;
    holder->addChild(_layers.animation);
    _layers.mask->setAlpha(0);
    flash::tween::TweenVars vars;
    vars.properties = {{u"alpha", 1.0}};
    vars.ease = flash::tween::Easing::sineOut;
    vars.repeat = -1;
    vars.yoyo = true;
    // speed is the length of one pass, so a larger value fades more slowly; at the default 0.75,
    // fading in and back out takes 1.5.
    Tween::to(_layers.mask, _options.speed, std::move(vars));
}

void AlphaShinerAnimation::stop() {
    if (!_layers.animation) return;
    auto* holder = _layers.animation->parent();
    // Without a parent the layers are not showing, and there is nothing to stop.
    if (!holder) return;
    holder->removeChild(_layers.animation);
    _layers.mask->setAlpha(0);
    Tween::killTweensOf(_layers.mask.get());
}

void AlphaShinerAnimation::dispose() {
    // The tween is looked up by the mask, so it has to end before the layers are let go.
    if (_layers.mask) Tween::killTweensOf(_layers.mask.get());
    utils::ObjectUtils::disposeViolentMc(_layers.animation);
    utils::ObjectUtils::disposeViolentMc(_layers.bitmaps);
    utils::ObjectUtils::disposeObject(Value(_layers.snapshot));
    // Empty layers make a later play or stop return at its first check.
    _layers = ShineLayers{};
    BaseEffect::dispose();
}

namespace {
using A = AlphaShinerAnimation;
const auto registration = ShineOptions::registerKeys(
    flash::Registration<A>(u"com.jostrel.effect.AlphaShinerAnimation", u"com.jostrel.effect.BaseEffect", "preloader")
        .constructor<int32_t>()
        .staticField(u"RECT", &ShineOptions::RECT));
}  // namespace

}  // namespace com::jostrel::effect
