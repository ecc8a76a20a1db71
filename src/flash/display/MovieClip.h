// A sprite with a timeline: frames, labels, a playhead that advances each frame, and frame scripts.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "flash/display/Sprite.h"
#include "flash/display/Timeline.h"

namespace flash::display {

class MovieClip : public Sprite {
public:
    int32_t currentFrame() const { return currentFrame_; }
    int32_t totalFrames() const;
    int32_t framesLoaded() const { return totalFrames(); }
    bool isPlaying() const { return playing_; }
    // The label of the current frame or the nearest one before it; null when there is none.
    Value currentLabel() const;
    // The label of exactly the current frame, or null.
    Value currentFrameLabel() const;
    Value currentLabels() const;
    const std::vector<Timeline::Label>& labels() const { return labels_; }

    void play();
    void stop();
    // A frame number (clamped to 1..totalFrames) or a label; an unknown label is an ArgumentError.
    void gotoAndPlay(const Value& frame);
    void gotoAndStop(const Value& frame);
    void nextFrame();
    void prevFrame();

    // Frame indexes count from 0, as the runtime's addFrameScript does; no script removes one.
    void addFrameScript(int32_t frameIndex, std::function<void()> script);

    // The frames: a loaded movie's timeline, or a plain count with labels for clips built in code.
    void setTimeline(std::shared_ptr<Timeline> timeline);
    void setFrames(int32_t total, std::vector<Timeline::Label> labels = {});

    // The stage's frame phases.
    void advanceFrame();
    void constructPendingFrame();
    void runPendingScript();

private:
    int32_t resolveFrame(const Value& frame) const;
    void goTo(int32_t frame, bool play);

    std::shared_ptr<Timeline> timeline_;
    int32_t frames_ = 1;
    std::vector<Timeline::Label> labels_;
    std::map<int32_t, std::function<void()>> scripts_;
    int32_t currentFrame_ = 1;
    bool playing_ = true;
    bool pendingConstruct_ = false;
    bool pendingScript_ = true;
    bool started_ = false;  // a clip shows its first frame for one frame before it advances
};

}  // namespace flash::display
