// The small percentage view shown after login, over the logo animation and its backdrop, while
// the version tables and the big loading screen's art arrive; one per run (ILoadingView).
#pragma once
#include <cstdint>
#include <memory>

#include "edition/PreloaderRun.h"
#include "flash/core/Function.h"
#include "flash/display/Sprite.h"

namespace flash::display {
class MovieClip;
}
namespace flash::events {
class Event;
}

namespace loading {

class SmallLoading : public flash::display::Sprite {
public:
    // The logo's wait and the percentage's reveal: how long the percentage stays hidden.
    static constexpr double PROGRESS_DELAY = 7000;

    static std::shared_ptr<SmallLoading> Instance();
    // The logo's remaining frames in ms; no wait when the frame rate is 0 or not a number.
    static double logoWaitMs(int32_t totalFrames, int32_t currentFrame, double frameRate);

    // Offsets of the percentage clip from its centred place.
    static int32_t LOADING_MIX_X();
    static int32_t LOADING_MIX_Y();

    // The view goes on top of the stage; its content is built when it first arrives there.
    void show(bool isShowLogo = false);
    // The number as bare decimal text; nothing before the build or after disposal.
    void setProgress(int32_t value);
    // Hides the percentage and reveals it after value ms (never when value is 0 or less).
    void setShowProressDealy(double value);
    // Ends the view, then callback(target); with the logo, once the logo has played to its end.
    void exit(const std::shared_ptr<flash::Function>& callback, const flash::Value& target = flash::null);
    // Cancels both delays and releases the clips; the singleton and the built flag stay.
    void dispose();

    // What the view is made of, for the launcher's tests.
    const std::shared_ptr<flash::display::MovieClip>& loadingMc() const { return _loadingMc; }
    const std::shared_ptr<flash::display::MovieClip>& logoMc() const { return _logoMc; }
    const std::shared_ptr<flash::display::MovieClip>& logoBgMc() const { return _logoBgMc; }
    bool hasInit() const { return _hasInit; }

protected:
    void initialize() override;

private:
    void __onAddedToStage(flash::events::Event& event);
    void __onResize(flash::events::Event& event);
    void build();
    void placeContent();
    void revealProgress();
    void finishExit(const std::shared_ptr<flash::Function>& callback, const flash::Value& target);
    std::shared_ptr<flash::display::DisplayObject> percentage() const;

    std::shared_ptr<flash::display::MovieClip> _loadingMc;
    std::shared_ptr<flash::display::MovieClip> _logoMc;
    std::shared_ptr<flash::display::MovieClip> _logoBgMc;
    bool _isShowLogo = false;
    bool _hasInit = false;
    uint32_t _progressTimeId = 0;
    uint32_t _logoTimeId = 0;
    edition::RunHold onStage_, resize_;
};

}  // namespace loading
