/*
 * Checks two shine effects against a simulated clock: a band that moves across its target by a
 * fixed step per frame, and a shine whose mask fades in and out through a tween. Both are made
 * through the effect manager from an options object, then driven by advancing the player and
 * reading positions or alpha. They differ on stop: the band keeps its place, while the fade goes
 * back to alpha 0. The last test covers how option values fall back to defaults.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "com/jostrel/effect/AlphaShinerAnimation.h"
#include "com/jostrel/effect/EffectManager.h"
#include "com/jostrel/effect/EffectTypes.h"
#include "com/jostrel/effect/ShinerAnimation.h"
#include "flash/display/Sprite.h"
#include "flash/filters/GradientGlowFilter.h"
#include "flash/tween/Tween.h"
#include "preloader/com/jostrel/ui/ControlsScreen.h"
#include "support/TestPaths.h"

using com::jostrel::effect::AlphaShinerAnimation;
using com::jostrel::effect::EffectManager;
using com::jostrel::effect::EffectTypes;
using com::jostrel::effect::ShinerAnimation;
using controls_test::ControlsScreen;
using flash::Value;
using flash::display::Sprite;

namespace {

std::shared_ptr<Sprite> panel(double w, double h) {
    auto s = flash::create<Sprite>();
    s->graphics()->beginFill(0x2E5288);
    s->graphics()->drawRect(0, 0, w, h);
    return s;
}

// Passes the options as the single extra argument. The dynamic cast gives null when the manager
// made nothing or another kind of effect, so callers assert the result before using it.
template <class E>
std::shared_ptr<E> shine(int32_t type, const std::shared_ptr<Sprite>& target, std::shared_ptr<flash::Object> options) {
    const Value args[] = {Value(std::move(options))};
    return std::dynamic_pointer_cast<E>(EffectManager::Instance()->creatEffect(type, target, std::span<const Value>(args)));
}

class ShineAnimationTest : public ::testing::Test {
protected:
    // Length of one frame in milliseconds, taken from the player's own rate so that advancing by
    // it moves the band exactly one step.
    double frameMs() const { return 1000 / screen.player.frameRate(); }
    ControlsScreen screen;
};

TEST_F(ShineAnimationTest, TheBandSweepsOneStepPerFrameAndStartsAgain) {
    auto target = panel(200, 50);
    screen.stage->addChild(target);
    auto band = shine<ShinerAnimation>(EffectTypes::SHINER_ANIMATION, target, flash::newObject({{u"width", Value(100)}}));
    ASSERT_TRUE(band);
    // The sweep runs from 160 before the target's left edge to 160 past its right edge: 200 + 160
    // = 360.
    EXPECT_EQ(band->startPos(), -160);
    EXPECT_EQ(band->endPos(), 360);
    EXPECT_EQ(band->layers().maskWidth, 260);
    band->play();
    band->play();  // no second frame listener
    EXPECT_EQ(band->layers().animation->parent(), target.get());
    std::vector<double> drawn;
    for (int i = 0; i < 37; ++i) {
        // Recorded before the advance, so entry i is the position after i frames and entry 0 is
        // the start.
        drawn.push_back(band->currentPos());
        screen.player.advance(frameMs());
    }
    EXPECT_EQ(drawn.front(), -160);
    // With the default step of 15, -160 + 35 * 15 = 365. The band may pass endPos by part of a
    // step, and it returns to the start only on the following frame.
    EXPECT_EQ(drawn[35], 365);
    EXPECT_EQ(drawn[36], -160);  // 36 positions a cycle
    // The loop advances once more after its last record, so the band is already one step into the
    // second cycle.
    EXPECT_EQ(band->currentPos(), -145);

    // Stopped, it keeps its place and goes on from there.
    band->stop();
    EXPECT_FALSE(band->layers().animation->parent());
    screen.player.advance(5 * frameMs());
    EXPECT_EQ(band->currentPos(), -145);
    band->play();
    screen.player.advance(frameMs());
    EXPECT_EQ(band->currentPos(), -130);
    band->dispose();
    screen.player.advance(frameMs());
    EXPECT_FALSE(band->target());
}

TEST_F(ShineAnimationTest, TheLoadingScreensFadingShine) {
    auto target = panel(120, 40);
    screen.stage->addChild(target);
    auto options = flash::newObject({{u"color", Value(u"gold")},
                                     {u"speed", Value(0.4)},
                                     {u"blurWidth", Value(10)},
                                     {u"intensity", Value(40)},
                                     {u"strength", Value(0.6)}});
    // Speed is a duration in seconds here, not a step per frame: 0.4 makes each fade, in or out,
    // last 400 ms, which sets the advances further down.
    auto fade = shine<AlphaShinerAnimation>(EffectTypes::ALPHA_SHINER_ANIMATION, target, options);
    ASSERT_TRUE(fade);
    const auto& l = fade->layers();
    EXPECT_DOUBLE_EQ(l.animation->colorAdjust().rm, 1.4);
    EXPECT_DOUBLE_EQ(l.animation->colorAdjust().ro, 40);
    auto glow = std::dynamic_pointer_cast<flash::filters::GradientGlowFilter>(l.bitmaps->filters().at(0));
    EXPECT_EQ(glow->colors.front(), 0x660000u);
    EXPECT_EQ(glow->blurX, 10);
    EXPECT_EQ(l.animation->mask(), l.mask);
    // The mask must also be a child of the animation, and it sits on top of the other layers.
    EXPECT_EQ(l.animation->getChildAt(l.animation->numChildren() - 1), l.mask);

    fade->stop();  // before any play: nothing
    fade->play();
    fade->play();
    EXPECT_EQ(l.mask->alpha(), 0);
    screen.player.advance(400);
    EXPECT_GT(l.mask->alpha(), 0.9);
    screen.player.advance(400);
    EXPECT_LT(l.mask->alpha(), 0.1);
    screen.player.advance(200);
    EXPECT_GT(l.mask->alpha(), 0.5);  // and in again, without end
    screen.stage->attachSurface(200, 100);
    screen.stage->renderNow();
    screen.stage->screenshot((testsupport::outputDir("controls_effects") / "fading_shine.png").string());

    fade->stop();
    // The mask was more than half visible a moment ago, so 0 shows that stop resets it and does
    // not merely freeze the tween.
    EXPECT_EQ(l.mask->alpha(), 0);
    EXPECT_FALSE(flash::tween::Tween::isTweening(l.mask.get()));
    fade->play();
    EXPECT_EQ(l.mask->alpha(), 0);
    EXPECT_TRUE(flash::tween::Tween::isTweening(l.mask.get()));
    // l refers to the effect's own layers, which dispose clears. This copy keeps the mask alive,
    // so its address can still be used to ask whether a tween runs on it.
    auto mask = l.mask;
    fade->dispose();
    EXPECT_FALSE(flash::tween::Tween::isTweening(mask.get()));
    EXPECT_FALSE(fade->layers().animation);
}

// Zero, NaN, empty text and false all count as not given, so isLoop and effect stay true even when
// false is passed.
TEST_F(ShineAnimationTest, OptionsThatCountAsFalseKeepTheDefaults) {
    auto target = panel(50, 20);
    auto options = flash::newObject({{u"isLoop", Value(false)},
                                     {u"effect", Value(false)},
                                     {u"speed", Value(0)},
                                     {u"color", Value(u"")},
                                     {u"width", Value(std::numeric_limits<double>::quiet_NaN())}});
    for (int32_t type : {EffectTypes::SHINER_ANIMATION, EffectTypes::ALPHA_SHINER_ANIMATION}) {
        auto made = EffectManager::Instance()->creatEffect(type, target, std::span<const Value>(std::vector<Value>{Value(options)}));
        // static_pointer_cast checks nothing at run time, so the cast has to follow the same type
        // code that made the effect.
        const auto& o = type == EffectTypes::SHINER_ANIMATION ? std::static_pointer_cast<ShinerAnimation>(made)->options()
                                                             : std::static_pointer_cast<AlphaShinerAnimation>(made)->options();
        // The defaults differ because the units do: 15 is a step per frame, 0.75 a fade time in
        // seconds.
        EXPECT_EQ(o.speed, type == EffectTypes::SHINER_ANIMATION ? 15 : 0.75);
        EXPECT_EQ(o.color, u"blue");
        EXPECT_EQ(o.width, 100);
        EXPECT_EQ(o.intensity, 30);
        EXPECT_TRUE(o.isLoop);
        EXPECT_TRUE(o.effect);
    }
}

}  // namespace
