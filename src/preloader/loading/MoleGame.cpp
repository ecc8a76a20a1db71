/*
 * Runs a small hitting game on top of the loading screen: two moles come up after delays, the
 * stick follows the mouse, and a press that hits scores points. Whether a mole is up is not stored
 * but read from its parent, so adding or removing the clip is the state change. The screen steps
 * the game on each frame, which sends finished moles away and schedules their return. Teardown has
 * separate parts: end stops the play, release disposes score and moles, and removeStick handles
 * the stick and cursor.
 */
#include "loading/MoleGame.h"

#include <cmath>

#include "com/jostrel/utils/DisplayUtils.h"
#include "com/jostrel/utils/ObjectUtils.h"
#include "edition/PreloaderRun.h"
#include "edition/RunningPreloader.h"
#include "flash/core/Math.h"
#include "flash/core/NumberText.h"
#include "flash/display/MovieClip.h"
#include "flash/display/Stage.h"
#include "flash/events/MouseEvent.h"
#include "flash/text/TextField.h"
#include "flash/ui/Mouse.h"
#include "loading/LoadingArt.h"
#include "loading/MaxLoading.h"

namespace loading {

using com::jostrel::utils::DisplayUtils;
using flash::display::DisplayObject;
using flash::display::MovieClip;
using flash::events::MouseEvent;

namespace {

// The clips are made deaf to the mouse so that the stick under the pointer does not take the
// clicks meant for the buttons.
std::shared_ptr<MovieClip> deafClip(std::u16string_view name) {
    auto clip = std::dynamic_pointer_cast<MovieClip>(LoadingArt::moduleArt(name));
    if (clip) DisplayUtils::setDisplayObjectNotEnable(clip);
    return clip;
}

// The clip's hit area child, or the clip itself when it has none.
std::shared_ptr<DisplayObject> hitAreaOf(const std::shared_ptr<MovieClip>& clip) {
    auto area = LoadingArt::child<DisplayObject>(clip.get(), u"hitarea");
    return area ? area : clip;
}

// Mole 1 comes up again after 1100 to 1300 ms, mole 2 after 550 to 800 ms.
double againMs(size_t i) {
    const double r = flash::Math::random();
    // With r at 0.5, mole 1 waits 1200 ms and mole 2 waits 675 ms.
    return std::floor(i == 0 ? 1100 + 200 * r : 550 + 250 * r);
}

}  // namespace

// All or nothing: one missing clip means no game. Both moles are separate instances of the same
// class.
std::unique_ptr<MoleGame> MoleGame::make(MaxLoading& screen) {
    const auto& profile = edition::loading();
    auto score = deafClip(u"asset.loading.score");
    std::array<std::shared_ptr<MovieClip>, 2> moles{deafClip(profile.moleClass), deafClip(profile.moleClass)};
    auto stick = deafClip(u"asset.loading.stickAsset");
    if (!score || !moles[0] || !moles[1] || !stick) return nullptr;
    return std::make_unique<MoleGame>(screen, std::move(score), std::move(moles), std::move(stick));
}

MoleGame::MoleGame(MaxLoading& screen, std::shared_ptr<MovieClip> score, std::array<std::shared_ptr<MovieClip>, 2> moles,
                   std::shared_ptr<MovieClip> stick)
    : screen_(screen), scoreMc_(std::move(score)), moles_(std::move(moles)), stick_(std::move(stick)) {}

// The flag goes down before the delays are cancelled, so a callback still under way finds the game
// dead and does not touch it.
MoleGame::~MoleGame() {
    *alive_ = false;
    cancelDelays();
}

void MoleGame::start(const std::shared_ptr<flash::display::Stage>& stage) {
    stage_ = stage;
    showScore();
    screen_.addChild(scoreMc_);
    for (auto& mole : moles_) mole->stop();
    schedule(0, FIRST_UP_MS[0]);
    schedule(1, FIRST_UP_MS[1]);
    stick_->gotoAndStop(flash::Value(1));
    // Added after the score so that the stick is drawn over it.
    screen_.addChild(stick_);
    cursor_ = edition::PreloaderRun::hiddenCursor();
    if (!stage) return;
    // Heard only while this game lives: the stage may outlive it.
    const std::weak_ptr<bool> alive = alive_;
    onDown_ = edition::PreloaderRun::listen(stage, MouseEvent::MOUSE_DOWN, [this, alive](flash::events::Event&) {
        if (auto on = alive.lock(); on && *on) press();
    });
    onUp_ = edition::PreloaderRun::listen(stage, MouseEvent::MOUSE_UP, [this, alive](flash::events::Event&) {
        if (auto on = alive.lock(); on && *on) releasePress();
    });
}

void MoleGame::placeScore(double holderX, double holderY) {
    if (!scoreMc_) return;
    // Aligns the score's right edge with the design area: holder at 100 and a width of 150 give
    // 100 + 1000 - 150 = 950.
    scoreMc_->setX(holderX + MaxLoading::DESIGN_WIDTH - scoreMc_->width());
    scoreMc_->setY(holderY);
}

bool MoleGame::isUp(size_t i) const {
    return moles_[i] && moles_[i]->parent() == &screen_;
}

void MoleGame::step(const std::vector<std::shared_ptr<DisplayObject>>& avoid) {
    auto stage = stage_.lock();
    if (stick_ && stick_->parent() && stage) {
        const double x = stage->mouseX(), y = stage->mouseY();
        bool over = false;
        // Tests the bounding boxes, not the drawn shapes, and skips entries that are null.
        for (const auto& display : avoid) over = over || (display && display->hitTestPoint(x, y, false));
        if (over) {
            stick_->setVisible(false);
            flash::ui::Mouse::show();
        } else {
            stick_->setX(x);
            stick_->setY(y);
            stick_->setVisible(true);
            flash::ui::Mouse::hide();
        }
    } else {
        flash::ui::Mouse::show();
    }
    const auto& profile = edition::loading();
    for (size_t i = 0; i < moles_.size(); ++i) {
        if (!isUp(i)) continue;
        const int32_t frame = moles_[i]->currentFrame();
        // The test is for equality, so step has to run on each frame; a skipped one could let a
        // mole play past its end.
        if (frame != profile.moleLabelOut && frame != profile.moleLabelClear) continue;
        moles_[i]->gotoAndStop(flash::Value(1));
        screen_.removeChild(moles_[i]);
        schedule(i, againMs(i));
    }
}

void MoleGame::comeUp(size_t i) {
    // This delay has just fired, so its id is spent and must not be cleared later.
    delays_[i] = 0;
    auto stage = stage_.lock();
    auto& mole = moles_[i];
    if (!mole || !stage) return;
    const double w = stage->stageWidth(), h = stage->stageHeight();
    // Keeps moles in the middle half of the stage: on a width of 1000, x falls between 250 and
    // 750.
    mole->setX(flash::Math::random() * w / 2 + w / 4);
    mole->setY(flash::Math::random() * h / 2 + h / 4);
    screen_.addChild(mole);
    // Adding a child again moves it to the top, which puts the stick back over the new mole.
    if (stick_ && stick_->parent() == &screen_) screen_.addChild(stick_);
    mole->gotoAndPlay(flash::Value(1));
}

void MoleGame::schedule(size_t i, double ms) {
    // Each mole has one delay at most, so a new one replaces the old.
    edition::PreloaderRun::clearTimeout(delays_[i]);
    const std::weak_ptr<bool> alive = alive_;
    delays_[i] = edition::PreloaderRun::setTimeout(
        [this, alive, i] {
            if (auto on = alive.lock(); on && *on) comeUp(i);
        },
        ms);
}

void MoleGame::cancelDelays() {
    for (auto& id : delays_) {
        edition::PreloaderRun::clearTimeout(id);
        id = 0;
    }
}

void MoleGame::press() {
    if (!stick_) return;
    stick_->gotoAndPlay(flash::Value(2));
    const auto& profile = edition::loading();
    for (size_t i = 0; i < moles_.size(); ++i) {
        // A mole at or beyond its out frame can no longer be hit.
        if (!isUp(i) || moles_[i]->currentFrame() >= profile.moleLabelOut) continue;
        // The overlap is between bounding boxes. Both moles are tested, so one press can score
        // twice.
        if (!hitAreaOf(stick_)->hitTestObject(hitAreaOf(moles_[i]))) continue;
        moles_[i]->gotoAndPlay(flash::Value(profile.moleHitFrame));
        score_ += POINTS;
        showScore();
    }
}

void MoleGame::releasePress() {
    if (stick_) stick_->gotoAndStop(flash::Value(1));
}

void MoleGame::showScore() {
    if (auto text = LoadingArt::child<flash::text::TextField>(scoreMc_.get(), u"txt"))
        text->setText(flash::numberToString(score_));
}

// Leaves the clips undisposed and the stick in place. Pending delays go first, so no mole comes up
// again after its removal.
void MoleGame::end() {
    cancelDelays();
    onDown_.reset();
    onUp_.reset();
    for (const auto& clip : {scoreMc_, moles_[0], moles_[1]})
        if (clip && clip->parent() == &screen_) screen_.removeChild(clip);
}

void MoleGame::release() {
    using com::jostrel::utils::ObjectUtils;
    ObjectUtils::disposeObject(flash::Value(scoreMc_));
    ObjectUtils::disposeObject(flash::Value(moles_[0]));
    ObjectUtils::disposeObject(flash::Value(moles_[1]));
    // Cleared so that placeScore, isUp and showScore find null afterwards and do nothing with
    // disposed clips.
    scoreMc_ = nullptr;
    moles_ = {};
    cancelDelays();
}

void MoleGame::removeStick() {
    // Lets go of the hidden cursor even when the stick has already gone.
    cursor_.reset();
    if (!stick_) return;
    com::jostrel::utils::ObjectUtils::disposeObject(flash::Value(stick_));
    stick_ = nullptr;
}

}  // namespace loading
