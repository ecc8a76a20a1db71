/*
 * Exercises how a MovieClip moves its playhead: by number, by label, step by step and with the
 * player's clock. A small Timeline records which frames the clip asks it to build, and frame
 * scripts and listeners record what runs and in which order. Frames are numbered from 1, while
 * addFrameScript counts from 0.
 */
#include <gtest/gtest.h>

#include "flash/core/Player.h"
#include "flash/display/MovieClip.h"
#include "flash/display/Shape.h"
#include "flash/display/Stage.h"

using namespace flash;
using namespace flash::display;

namespace {

// A timeline that shows one numbered shape per frame at depth 1, as a loaded movie's would.
class NumberedFrames : public Timeline {
public:
    int32_t totalFrames() const override { return 4; }
    std::vector<Label> labels() const override { return {{u"over", 2}, {u"down", 3}}; }
    void constructFrame(MovieClip& clip, int32_t frame) override {
        auto shape = create<Shape>();
        // Adding the frame number to "0" gives a single digit, which is enough for the four frames
        // here.
        shape->setName(u"frame" + std::u16string(1, static_cast<char16_t>(u'0' + frame)));
        clip.placeAtDepth(shape, 1);
        constructed.push_back(frame);
    }
    std::vector<int32_t> constructed;
};

}  // namespace

TEST(MovieClip, GotoByNumberOrLabelClampsAndRunsTheFramesScript) {
    auto clip = create<MovieClip>();
    auto frames = std::make_shared<NumberedFrames>();
    clip->setTimeline(frames);
    std::vector<int32_t> scripts;
    for (int i = 0; i < 4; ++i) clip->addFrameScript(i, [&scripts, i] { scripts.push_back(i + 1); });
    // A jump goes straight to its target: frame 2 is neither built nor run, so it is missing from
    // both lists below. The first 1 in the list of built frames comes from setting the timeline.
    clip->gotoAndStop(Value(u"down"));
    EXPECT_EQ(clip->currentFrame(), 3);
    EXPECT_FALSE(clip->isPlaying());
    EXPECT_EQ(clip->getChildAt(0)->name(), u"frame3");
    EXPECT_EQ(clip->numChildren(), 1);  // the frame's shape replaced the one at that depth
    // A number outside 1 to 4 goes to the nearest end, so 99 becomes 4 and -3 becomes 1.
    clip->gotoAndStop(Value(99));
    EXPECT_EQ(clip->currentFrame(), 4);
    clip->gotoAndPlay(Value(-3));
    EXPECT_EQ(clip->currentFrame(), 1);
    EXPECT_TRUE(clip->isPlaying());
    clip->gotoAndStop(Value(1));  // already there: nothing runs again
    EXPECT_EQ(scripts, (std::vector<int32_t>{3, 4, 1}));
    EXPECT_EQ(frames->constructed, (std::vector<int32_t>{1, 3, 4, 1}));
    // Unlike a number out of range, an unknown label is an error and is not clamped.
    try {
        clip->gotoAndStop(Value(u"nowhere"));
        FAIL();
    } catch (const ArgumentError& e) {
        EXPECT_EQ(e.errorID(), 2109);
    }
}

TEST(MovieClip, LabelsNextAndPreviousFrame) {
    auto clip = create<MovieClip>();
    clip->setFrames(4, {{u"down", 3}, {u"over", 2}});
    EXPECT_TRUE(clip->currentLabel().isNull());
    clip->nextFrame();
    EXPECT_EQ(clip->currentLabel().toString(), u"over");
    EXPECT_EQ(clip->currentFrameLabel().toString(), u"over");
    clip->gotoAndStop(Value(4));
    EXPECT_EQ(clip->currentLabel().toString(), u"down");  // the nearest label before
    EXPECT_TRUE(clip->currentFrameLabel().isNull());
    clip->nextFrame();
    EXPECT_EQ(clip->currentFrame(), 4);  // no wrap on the last frame
    // Four steps back from frame 4 give 3, 2, 1 and 1 again: the first frame does not wrap to the
    // last.
    clip->prevFrame();
    clip->prevFrame();
    clip->prevFrame();
    clip->prevFrame();
    EXPECT_EQ(clip->currentFrame(), 1);
    EXPECT_EQ(clip->labels().front().name, u"over");  // kept in frame order
}

TEST(MovieClip, ThePlayheadAdvancesEachFrameOnTheStageAndWraps) {
    Player player(Player::Clock::Virtual, 10);
    auto stage = Stage::current();
    auto clip = create<MovieClip>();
    clip->setFrames(3);
    std::vector<std::string> order;
    clip->addFrameScript(0, [&] { order.push_back("script1"); });
    clip->addFrameScript(1, [&] { order.push_back("script2"); });
    clip->addEventListener(events::Event::ENTER_FRAME, [&](events::Event&) {
        order.push_back("enter" + std::to_string(clip->currentFrame()));
    });
    stage->addChild(clip);
    player.advance(100);  // a new clip shows its first frame, and runs its script, before it moves on
    EXPECT_EQ(clip->currentFrame(), 1);
    // At 10 frames a second, 300 ms are three steps: 1 to 2, 2 to 3, and 3 back to 1. On each step
    // the playhead moves first, then ENTER_FRAME is dispatched, then the frame's script runs,
    // hence "enter2" before "script2".
    player.advance(300);
    EXPECT_EQ(clip->currentFrame(), 1);
    EXPECT_EQ(order,
              (std::vector<std::string>{"enter1", "script1", "enter2", "script2", "enter3", "enter1", "script1"}));
    clip->stop();
    player.advance(300);
    EXPECT_EQ(clip->currentFrame(), 1);
    auto offStage = create<MovieClip>();
    offStage->setFrames(3);
    player.advance(100);
    EXPECT_EQ(offStage->currentFrame(), 1);
}
