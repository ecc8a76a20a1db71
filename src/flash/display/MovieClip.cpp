/*
 * Moves a clip through its frames, numbered from 1, in two ways. In regular playback advanceFrame
 * only changes the number and sets two flags, and constructPendingFrame and runPendingScript do
 * the work later. A jump through goTo does all of it at once and clears the flags. Labels and
 * frame contents come from the timeline, or setFrames gives just a count and labels.
 */
#include "flash/display/MovieClip.h"

#include <algorithm>
#include <cmath>

#include "flash/core/Function.h"
#include "flash/core/NumberText.h"
#include "flash/core/Registration.h"
#include "flash/display/FrameLabel.h"
#include "flash/display/ValueLists.h"

namespace flash::display {

int32_t MovieClip::totalFrames() const {
    return timeline_ ? std::max(1, timeline_->totalFrames()) : frames_;
}

Value MovieClip::currentLabel() const {
    const Timeline::Label* best = nullptr;
    // With "a" on frame 1 and "b" on frame 10, frame 7 gives "a". Of several labels on one frame
    // the last wins; before the first label the result is null.
    for (const auto& l : labels_)
        if (l.frame <= currentFrame_ && (!best || l.frame >= best->frame)) best = &l;
    return best ? Value(best->name) : Value(null);
}

// Needs an exact match and takes the first label on the frame, where currentLabel takes the last.
Value MovieClip::currentFrameLabel() const {
    for (const auto& l : labels_)
        if (l.frame == currentFrame_) return Value(l.name);
    return Value(null);
}

Value MovieClip::currentLabels() const {
    std::vector<Value> out;
    for (const auto& l : labels_) out.emplace_back(create<FrameLabel>(l.name, l.frame));
    return arrayOf(out);
}

void MovieClip::play() {
    playing_ = true;
}

void MovieClip::stop() {
    playing_ = false;
}

// A label is tried before a number, so a label named "5" wins over frame 5. Numbers are held
// within the clip: of 10 frames, 0 gives 1 and 99 gives 10. Text that is neither throws, while a
// number that is NaN means frame 1.
int32_t MovieClip::resolveFrame(const Value& frame) const {
    if (frame.isString()) {
        for (const auto& l : labels_)
            if (l.name == frame.asString()) return l.frame;
        const double n = stringToNumber(frame.asString());
        if (std::isnan(n))
            throw ArgumentError(u"Error #2109: Frame label " + frame.asString() + u" not found in scene Scene 1.",
                                2109);
        return static_cast<int32_t>(std::clamp(n, 1.0, static_cast<double>(totalFrames())));
    }
    const double n = frame.toNumber();
    if (std::isnan(n)) return 1;
    return static_cast<int32_t>(std::clamp(std::floor(n), 1.0, static_cast<double>(totalFrames())));
}

void MovieClip::goTo(int32_t frame, bool play) {
    playing_ = play;
    // A jump to the present frame only changes whether the clip plays; the frame is not built
    // again and its script does not run.
    if (frame == currentFrame_) return;
    currentFrame_ = frame;
    // Building the frame or running its script may release the last other reference to this clip.
    auto keep = sharedAs<MovieClip>();
    if (timeline_) timeline_->constructFrame(*this, frame);
    // Cleared before the script runs, so that an earlier advance does not build or run the frame a
    // second time.
    pendingConstruct_ = false;
    pendingScript_ = false;
    if (auto it = scripts_.find(frame); it != scripts_.end() && it->second) {
        // Copied because the script may replace or remove its own entry through addFrameScript
        // while it runs.
        auto script = it->second;
        script();
    }
}

void MovieClip::gotoAndPlay(const Value& frame) {
    goTo(resolveFrame(frame), true);
}

void MovieClip::gotoAndStop(const Value& frame) {
    goTo(resolveFrame(frame), false);
}

void MovieClip::nextFrame() {
    // On the last frame the number stays the same, so the call only stops the clip.
    goTo(std::min(currentFrame_ + 1, totalFrames()), false);
}

void MovieClip::prevFrame() {
    goTo(std::max(currentFrame_ - 1, 1), false);
}

// The index counts from 0 and the table from 1, so index 0 is frame 1. An empty script removes the
// entry.
void MovieClip::addFrameScript(int32_t frameIndex, std::function<void()> script) {
    if (frameIndex < 0) return;
    if (script)
        scripts_[frameIndex + 1] = std::move(script);
    else
        scripts_.erase(frameIndex + 1);
}

void MovieClip::setTimeline(std::shared_ptr<Timeline> timeline) {
    timeline_ = std::move(timeline);
    labels_ = timeline_ ? timeline_->labels() : std::vector<Timeline::Label>{};
    // Stable, so labels sharing a frame keep their given order, on which the choice among them
    // rests.
    std::stable_sort(labels_.begin(), labels_.end(), [](const auto& a, const auto& b) { return a.frame < b.frame; });
    currentFrame_ = 1;
    if (timeline_) timeline_->constructFrame(*this, 1);
    // The first frame is built at once, but its script waits for runPendingScript, which leaves
    // time to add scripts.
    pendingScript_ = true;
}

void MovieClip::setFrames(int32_t total, std::vector<Timeline::Label> labels) {
    timeline_.reset();
    frames_ = std::max(1, total);
    labels_ = std::move(labels);
    std::stable_sort(labels_.begin(), labels_.end(), [](const auto& a, const auto& b) { return a.frame < b.frame; });
    // A clip on frame 8 that is cut to 5 frames moves to frame 5.
    currentFrame_ = std::min(currentFrame_, frames_);
}

void MovieClip::advanceFrame() {
    // The first call only marks the clip as started, so frame 1 is not skipped.
    if (!started_) {
        started_ = true;
        return;
    }
    if (!playing_ || totalFrames() <= 1) return;
    // Wraps at the end: three frames run 1, 2, 3, 1. Single-frame clips have returned above, so
    // their script does not repeat.
    currentFrame_ = currentFrame_ >= totalFrames() ? 1 : currentFrame_ + 1;
    pendingConstruct_ = pendingScript_ = true;
}

void MovieClip::constructPendingFrame() {
    if (!pendingConstruct_) return;
    pendingConstruct_ = false;
    if (timeline_) timeline_->constructFrame(*this, currentFrame_);
}

void MovieClip::runPendingScript() {
    if (!pendingScript_) return;
    // Cleared first, so a nested call made by the script does not run it again.
    pendingScript_ = false;
    if (auto it = scripts_.find(currentFrame_); it != scripts_.end() && it->second) {
        auto script = it->second;
        script();
    }
}

namespace {
const auto registration =
    Registration<MovieClip>(u"flash.display.MovieClip", u"flash.display.Sprite")
        .getter(u"currentFrame", &MovieClip::currentFrame)
        .getter(u"totalFrames", &MovieClip::totalFrames)
        .getter(u"framesLoaded", &MovieClip::framesLoaded)
        .getter(u"isPlaying", &MovieClip::isPlaying)
        .getter(u"currentLabel", &MovieClip::currentLabel)
        .getter(u"currentFrameLabel", &MovieClip::currentFrameLabel)
        .getter(u"currentLabels", &MovieClip::currentLabels)
        .method(u"play", &MovieClip::play)
        .method(u"stop", &MovieClip::stop)
        .method(u"gotoAndPlay", &MovieClip::gotoAndPlay)
        .method(u"gotoAndStop", &MovieClip::gotoAndStop)
        .method(u"nextFrame", &MovieClip::nextFrame)
        .method(u"prevFrame", &MovieClip::prevFrame)
        .rawMethod(u"addFrameScript", [](MovieClip& self, std::span<const Value> args) {
            // Arguments come in pairs of index and function; an odd one at the end is ignored. A
            // null function becomes an empty script, which removes the entry.
            for (size_t i = 0; i + 1 < args.size(); i += 2) {
                auto fn = args[i + 1].as<Function>();
                self.addFrameScript(args[i].toInt32(), fn ? std::function<void()>([fn] { fn->call(); })
                                                          : std::function<void()>());
            }
            return Value();
        });
}  // namespace

}  // namespace flash::display
