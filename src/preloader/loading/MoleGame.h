// The mole game of the lineage-B big loading screen: two moles come up at random places in the
// middle of the stage, a stick follows the pointer in place of the system cursor, and each mole
// hit while it is up scores 100 in the corner of the content area.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "edition/PreloaderRun.h"

namespace flash::display {
class DisplayObject;
class MovieClip;
class Stage;
}  // namespace flash::display

namespace loading {

class MaxLoading;

class MoleGame {
public:
    static constexpr int32_t POINTS = 100;
    static constexpr double FIRST_UP_MS[2] = {200, 1200};

    // None when the module lacks the score, mole or stick class.
    static std::unique_ptr<MoleGame> make(MaxLoading& screen);
    MoleGame(MaxLoading& screen, std::shared_ptr<flash::display::MovieClip> score,
             std::array<std::shared_ptr<flash::display::MovieClip>, 2> moles,
             std::shared_ptr<flash::display::MovieClip> stick);
    ~MoleGame();
    MoleGame(const MoleGame&) = delete;
    MoleGame& operator=(const MoleGame&) = delete;

    // Score shown, moles due, stick on top, presses and releases heard; the screen then runs its
    // frame step and hides the system cursor.
    void start(const std::shared_ptr<flash::display::Stage>& stage);
    // The top-right corner of the content area at the holder's place.
    void placeScore(double holderX, double holderY);
    // The stick or the system cursor, by whether the pointer is over one of the avoided displays;
    // then the moles that went down or finished their hit animation leave and wait again.
    void step(const std::vector<std::shared_ptr<flash::display::DisplayObject>>& avoid);
    // Delays cancelled, presses no longer heard, score and moles off the screen.
    void end();
    // What is left released, the delays cancelled once more.
    void release();
    void removeStick();

    int32_t score() const { return score_; }
    const std::shared_ptr<flash::display::MovieClip>& scoreClip() const { return scoreMc_; }
    const std::shared_ptr<flash::display::MovieClip>& mole(size_t i) const { return moles_[i]; }
    const std::shared_ptr<flash::display::MovieClip>& stick() const { return stick_; }
    bool isUp(size_t i) const;

private:
    void comeUp(size_t i);
    void schedule(size_t i, double ms);
    void cancelDelays();
    void press();
    void releasePress();
    void showScore();

    MaxLoading& screen_;
    std::shared_ptr<flash::display::MovieClip> scoreMc_;
    std::array<std::shared_ptr<flash::display::MovieClip>, 2> moles_;
    std::shared_ptr<flash::display::MovieClip> stick_;
    std::array<uint32_t, 2> delays_{};
    int32_t score_ = 0;
    std::weak_ptr<flash::display::Stage> stage_;
    // The stage's presses and releases, and the system cursor hidden while the stick stands in
    // for it: they go with the game, or with the run when that ends first.
    edition::RunHold onDown_, onUp_, cursor_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace loading
