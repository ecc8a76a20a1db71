/*
 * Sweeps a slanted band of light over the target by repainting the mask on each stage frame. init
 * builds the layers and works out the sweep's range; play adds them to the target, which must be a
 * container, and starts listening for frames; onFrame paints the band and moves it on. stop keeps
 * the band's position, so a later play goes on from there.
 */
#include "com/jostrel/effect/ShinerAnimation.h"

#include "com/jostrel/toplevel/StageReferance.h"
#include "com/jostrel/utils/EffectUtils.h"
#include "com/jostrel/utils/ObjectUtils.h"
#include "flash/core/Error.h"
#include "flash/core/Registration.h"
#include "flash/display/Stage.h"
#include "flash/events/Event.h"
#include "flash/geom/Matrix.h"

namespace com::jostrel::effect {

using flash::Value;
using flash::events::Event;
using toplevel::StageReferance;

ShinerAnimation::ShinerAnimation(int32_t id) : BaseEffect(id) {}
ShinerAnimation::~ShinerAnimation() = default;

void ShinerAnimation::init(const std::shared_ptr<flash::display::DisplayObject>& target,
                           const std::shared_ptr<flash::Array>& data) {
    BaseEffect::init(target, data);
    _options = _options.read(data ? data->get(0) : Value());
    _layers = ShineLayers::build(target, _options);
    // The range lets the band start and end outside the snapshot. With the default width 100 and a
    // container 200 wide it runs from -160 to 360.
    _start = -(_options.width + ShineLayers::MASK_MARGIN);
    _current = _start;
    _end = _layers.animation->width() + _options.width + ShineLayers::MASK_MARGIN;
    _layers.attachMask();
}

void ShinerAnimation::play() {
    auto holder = std::dynamic_pointer_cast<flash::display::DisplayObjectContainer>(_target);
    if (!holder || !_layers.animation) return;
    holder->addChild(_layers.animation);
    // The hold is taken once, so a second play does not step the band twice per frame.
    if (!frames_)
        frames_ = edition::PreloaderRun::listen(StageReferance::stage(), Event::ENTER_FRAME, this, &ShinerAnimation::onFrame);
}

void ShinerAnimation::onFrame(Event&) {
    auto g = _layers.mask->graphics();
    // Without clearing, earlier bands would stay and add up to a solid mask.
    g->clear();
    flash::geom::Matrix box;
    box.createGradientBox(_options.width, _layers.maskHeight, utils::EffectUtils::toRadian(45), _current, 0);
    // Only the middle stop is opaque, and padding carries the clear outer stops onward, so nothing
    // shows outside the band.
    g->beginGradientFill(u"linear", {0xFFFFFF, 0xFFFFFF, 0xFFFFFF}, {0, 1, 0}, {0, 127, 255}, box.affine(), u"pad",
                         u"linearRGB");
    g->drawRect(0, 0, _layers.maskWidth, _layers.maskHeight);
    g->endFill();
    // The step may pass the end: from -160 in steps of 15 the last band is painted at 365, and the
    // next frame starts over.
    if (_current < _end)
        _current += _options.speed;
    else
        _current = _start;
}

void ShinerAnimation::stop() {
    if (!_layers.animation) return;
    auto* holder = _layers.animation->parent();
    if (!holder) return;
    holder->removeChild(_layers.animation);
    frames_.reset();
}

void ShinerAnimation::dispose() {
    // Frames end first, because onFrame uses the mask without checking it.
    frames_.reset();
    utils::ObjectUtils::disposeObject(Value(_layers.animation));
    utils::ObjectUtils::disposeObject(Value(_layers.snapshot));
    utils::ObjectUtils::disposeObject(Value(_layers.bitmaps));
    _layers = ShineLayers{};
    BaseEffect::dispose();
}

namespace {
using S = ShinerAnimation;
const auto registration = ShineOptions::registerKeys(
    flash::Registration<S>(u"com.jostrel.effect.ShinerAnimation", u"com.jostrel.effect.BaseEffect", "preloader")
        .constructor<int32_t>());
}  // namespace

}  // namespace com::jostrel::effect
