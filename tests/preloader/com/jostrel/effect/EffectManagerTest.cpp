/*
 * Checks how effects are made, numbered, registered and looked up by target, and how an effect
 * that attaches movies shows and hides them. The tests work through the one manager that Instance
 * returns. creatEffect makes and registers an effect, creatEffectByEffectType makes one without
 * registering it, and both draw ids from the same counter. The last test takes one effect through
 * play, stop and removal and looks at the display list after each step.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "com/jostrel/effect/AddMovieEffect.h"
#include "com/jostrel/effect/AlphaShinerAnimation.h"
#include "com/jostrel/effect/EffectManager.h"
#include "com/jostrel/effect/EffectTypes.h"
#include "com/jostrel/effect/ShinerAnimation.h"
#include "flash/display/MovieClip.h"
#include "flash/display/Sprite.h"
#include "flash/geom/Point.h"
#include "preloader/com/jostrel/ui/ControlsScreen.h"

using com::jostrel::effect::AddMovieEffect;
using com::jostrel::effect::AlphaShinerAnimation;
using com::jostrel::effect::EffectManager;
using com::jostrel::effect::EffectTypes;
using com::jostrel::effect::ShinerAnimation;
using controls_test::ControlsScreen;
using flash::Value;
using flash::display::Sprite;

namespace {

std::shared_ptr<Sprite> box() {
    auto s = flash::create<Sprite>();
    s->graphics()->beginFill(0x336699);
    s->graphics()->drawRect(0, 0, 40, 20);
    return s;
}

// Members are constructed in order of declaration, so the screen exists before the manager is
// fetched. The checks expect exact ids and counts, so they need a manager with nothing left over
// from another test.
class EffectManagerTest : public ::testing::Test {
protected:
    ControlsScreen screen;
    std::shared_ptr<EffectManager> effects = EffectManager::Instance();
};

TEST_F(EffectManagerTest, IdsComeFromOneCounter) {
    auto first = effects->creatEffect(EffectTypes::ADD_MOVIE_EFFECT, box());
    EXPECT_EQ(first->id(), 0);
    // Asking for an id uses it up: this call takes 1, so the next effect gets 2.
    EXPECT_EQ(effects->getEffectID(), 1);
    auto loose = effects->creatEffectByEffectType(EffectTypes::ADD_MOVIE_EFFECT);
    EXPECT_EQ(loose->id(), 2);
    EXPECT_FALSE(loose->target());
    // A code that names no effect: nothing made, nothing registered, no id used.
    EXPECT_FALSE(effects->creatEffect(4, box()));
    EXPECT_FALSE(effects->creatEffectByEffectType(0));
    // Only the first effect counts here, as the loose one took an id without being registered.
    EXPECT_EQ(effects->registeredCount(), 1u);
    EXPECT_EQ(effects->creatEffect(EffectTypes::ADD_MOVIE_EFFECT, box())->id(), 3);
    EXPECT_TRUE(std::dynamic_pointer_cast<ShinerAnimation>(effects->creatEffectByEffectType(EffectTypes::SHINER_ANIMATION)));
    EXPECT_TRUE(std::dynamic_pointer_cast<AlphaShinerAnimation>(
        effects->creatEffectByEffectType(EffectTypes::ALPHA_SHINER_ANIMATION)));
}

TEST_F(EffectManagerTest, TargetsFindTheirEffectsUntilRemoved) {
    auto target = box();
    auto effect = effects->creatEffect(EffectTypes::ADD_MOVIE_EFFECT, target);
    EXPECT_EQ(effects->getEffectByTarget(target), effect);
    effects->removeEffect(effect);
    EXPECT_FALSE(effects->getEffectByTarget(target));
    EXPECT_EQ(effects->registeredCount(), 0u);

    // Disposed directly, an effect stays registered without a target.
    auto direct = effects->creatEffect(EffectTypes::ADD_MOVIE_EFFECT, box());
    direct->dispose();
    // A null target is matched like any other, so the lookup returns the effect whose target was
    // cleared.
    EXPECT_EQ(effects->getEffectByTarget(nullptr), direct);
    // A target that is no display object counts as none.
    auto noDisplay = effects->creatEffect(EffectTypes::ADD_MOVIE_EFFECT, flash::newObject());
    EXPECT_FALSE(noDisplay->target());
}

TEST_F(EffectManagerTest, AttachedMoviesFollowTheTarget) {
    auto holder = flash::create<Sprite>();
    auto target = box();
    target->setX(100);
    target->setY(50);
    holder->addChild(target);
    auto clip = flash::create<flash::display::MovieClip>();
    clip->setFrames(3);
    // The list mixes a ready clip, a class name to make a movie from, and a point. The point
    // offsets the clip, which lands at 100 + 10 and 50 + 5.
    const Value args[] = {Value(clip), Value(u"standin.art.StarIcon"), Value(flash::create<flash::geom::Point>(10, 5))};
    auto effect = std::dynamic_pointer_cast<AddMovieEffect>(
        effects->creatEffect(EffectTypes::ADD_MOVIE_EFFECT, target, std::span<const Value>(args)));
    ASSERT_TRUE(effect);
    ASSERT_EQ(effect->movies().size(), 2u);
    auto named = effect->movies()[1];
    EXPECT_FALSE(clip->mouseEnabled());
    EXPECT_FALSE(clip->mouseChildren());

    effect->play();
    EXPECT_EQ(clip->parent(), holder.get());
    // The movies join the target's parent in list order, so the last one ends up on top.
    EXPECT_EQ(holder->getChildAt(holder->numChildren() - 1), named);
    EXPECT_EQ(clip->x(), 110);
    EXPECT_EQ(clip->y(), 55);
    EXPECT_EQ(named->x(), 100);  // no offset of its own
    EXPECT_TRUE(clip->isPlaying());
    effect->stop();
    EXPECT_FALSE(clip->parent());
    EXPECT_FALSE(clip->isPlaying());
    // stop takes the movies off the display list but the effect keeps both for another play;
    // removal is what empties the list.
    EXPECT_EQ(effect->movie()->length(), 2u);
    effects->removeEffect(effect);
    EXPECT_TRUE(effect->movies().empty());
    effect->play();  // without a target: nothing to show
    EXPECT_FALSE(clip->parent());
    EXPECT_FALSE(named->parent());
    EXPECT_FALSE(clip->isPlaying());
    EXPECT_EQ(holder->numChildren(), 1);  // the target alone
}

}  // namespace
