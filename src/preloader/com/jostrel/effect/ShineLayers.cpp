/*
 * Prepares what both shine effects share: the options merged with their defaults, and a container
 * holding the brightened, glowing snapshot and its mask. build only sizes and places the mask;
 * each effect paints it in its own way and calls attachMask.
 */
#include "com/jostrel/effect/ShineLayers.h"

#include "com/jostrel/utils/EffectUtils.h"
#include "flash/core/Error.h"

namespace com::jostrel::effect {

using flash::Value;
using utils::EffectUtils;

ShineOptions ShineOptions::read(const Value& record) const {
    ShineOptions o = *this;
    auto source = record.isObject() ? record.toObject() : nullptr;
    if (!source) return o;
    auto given = [&](const std::u16string& key, auto apply) {
        const Value v = source->getProperty(key);
        // Zero, an empty string, null and undefined count as not given: a speed of 0 leaves the
        // band shine at its default 15.
        if (v.toBoolean()) apply(v);
    };
    given(SPEED, [&](const Value& v) { o.speed = v.toNumber(); });
    given(INTENSITY, [&](const Value& v) { o.intensity = v.toNumber(); });
    given(WIDTH, [&](const Value& v) { o.width = v.toNumber(); });
    given(COLOR, [&](const Value& v) { o.color = v.toString(); });
    given(BLUR_WIDTH, [&](const Value& v) { o.blurWidth = v.toNumber(); });
    given(IS_LOOP, [&](const Value&) { o.isLoop = true; });
    given(EFFECT, [&](const Value&) { o.effect = true; });
    return o;
}

ShineLayers ShineLayers::build(const std::shared_ptr<flash::display::DisplayObject>& target, const ShineOptions& options) {
    if (!target) throw flash::errors::nullReference();
    ShineLayers l;
    l.animation = flash::create<flash::display::Sprite>();
    l.bitmaps = flash::create<flash::display::Sprite>();
    l.animation->addChild(l.bitmaps);
    l.snapshot = EffectUtils::creatMcToBitmap(target, SNAPSHOT_FILL);
    l.bitmaps->addChild(l.snapshot);
    EffectUtils::imageShiner(l.animation, options.intensity);
    EffectUtils::imageGlower(l.bitmaps, 1, options.blurWidth, GLOW_QUALITY, options.color);
    // The mask's alpha decides, pixel by pixel, how much of the container shows.
    l.mask = flash::create<flash::display::Shape>();
    // Both sides must be cached as bitmaps for the mask's alpha to count; otherwise it would clip
    // as a hard shape.
    l.mask->setCacheAsBitmap(true);
    l.animation->setCacheAsBitmap(true);
    l.animation->setMask(l.mask);
    // Measured before the mask is attached, so only the snapshot counts. A container 100 wide
    // gives a mask 160 wide, placed at -30 and reaching to 130.
    l.maskWidth = l.animation->width() + MASK_MARGIN;
    l.maskHeight = l.animation->height() + MASK_MARGIN;
    l.mask->setX(-MASK_MARGIN / 2);
    l.mask->setY(-MASK_MARGIN / 2);
    return l;
}

// As a child, the mask moves with the container and leaves the display list with it.
void ShineLayers::attachMask() {
    animation->addChild(mask);
}

}  // namespace com::jostrel::effect
