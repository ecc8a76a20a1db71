// What both shine animations lay over their target: the options with their defaults, and the
// brightened, glowing snapshot inside an animation container masked by a shape.
#pragma once
#include <memory>
#include <string>

#include "flash/core/Registration.h"
#include "flash/core/Value.h"
#include "flash/display/Bitmap.h"
#include "flash/display/DisplayObject.h"
#include "flash/display/Shape.h"
#include "flash/display/Sprite.h"

namespace com::jostrel::effect {

struct ShineOptions {
    inline static const std::u16string SPEED = u"speed";
    inline static const std::u16string INTENSITY = u"intensity";
    inline static const std::u16string WIDTH = u"width";
    inline static const std::u16string EFFECT = u"effect";
    inline static const std::u16string COLOR = u"color";
    inline static const std::u16string BLUR_WIDTH = u"blurWidth";
    inline static const std::u16string IS_LOOP = u"isLoop";
    inline static const std::u16string RECT = u"rect";

    double speed;
    double intensity = 30;
    double width = 100;
    std::u16string color = u"blue";
    double blurWidth = 3;
    // Both default to true, and only a value that counts as true replaces a default: neither can
    // be switched off.
    bool isLoop = true;
    bool effect = true;

    // The record's keys whose values count as true replace these defaults.
    ShineOptions read(const flash::Value& record) const;

    // The key names as statics of a shine class.
    template <class R>
    static R& registerKeys(R& registration) {
        return registration.staticField(u"SPEED", &SPEED)
            .staticField(u"INTENSITY", &INTENSITY)
            .staticField(u"WIDTH", &WIDTH)
            .staticField(u"EFFECT", &EFFECT)
            .staticField(u"COLOR", &COLOR)
            .staticField(u"BLUR_WIDTH", &BLUR_WIDTH)
            .staticField(u"IS_LOOP", &IS_LOOP);
    }
};

struct ShineLayers {
    // The mask reaches this far beyond the animation container, half on each side.
    static constexpr double MASK_MARGIN = 60;
    // The snapshot's pixels start as red with no alpha: fully transparent.
    static constexpr uint32_t SNAPSHOT_FILL = 0x00FF0000;
    static constexpr int32_t GLOW_QUALITY = 15;

    std::shared_ptr<flash::display::Sprite> animation;
    std::shared_ptr<flash::display::Sprite> bitmaps;
    std::shared_ptr<flash::display::Bitmap> snapshot;
    std::shared_ptr<flash::display::Shape> mask;
    double maskWidth = 0;
    double maskHeight = 0;

    // Snapshot, brightening, glow and the mask's size and place; the mask is drawn by the caller
    // and then attached with attachMask.
    static ShineLayers build(const std::shared_ptr<flash::display::DisplayObject>& target, const ShineOptions& options);
    void attachMask();
};

}  // namespace com::jostrel::effect
