// The big loading screen that a player with a character sees while the game client downloads and
// starts: total and item bars, a background picture, the doctor and notice buttons with their
// frames from the module "18.png", and in lineage B the mole game (IProgressPanel).
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "edition/PreloaderRun.h"
#include "edition/ResetRegistry.h"
#include "flash/display/Sprite.h"
#include "flash/events/EventDispatcher.h"

namespace flash::display {
class MovieClip;
class Shape;
class Stage;
}  // namespace flash::display
namespace flash::events {
class Event;
class MouseEvent;
}  // namespace flash::events
namespace com::jostrel::effect {
class BaseEffect;
}

namespace loading {

class MoleGame;

class MaxLoading : public flash::display::Sprite {
public:
    // The pointer game of the screen, where the edition's screen has one.
    inline static edition::PreloaderStatic<bool> loadingSusliks{false};
    // Whether the net tips are shown.
    inline static edition::PreloaderStatic<bool> showNetTips{false};

    // The content's design area, centred on the stage.
    static constexpr double DESIGN_WIDTH = 1000;
    static constexpr double DESIGN_HEIGHT = 600;
    // A downloaded background is used only within these sizes, bounds included.
    static constexpr double BG_MIN_WIDTH = 900, BG_MAX_WIDTH = 1000;
    static constexpr double BG_MIN_HEIGHT = 500, BG_MAX_HEIGHT = 600;
    // How long a minimised frame's button glows.
    static constexpr double GLOW_MS = 3000;

    MaxLoading();
    ~MaxLoading() override;

    static std::shared_ptr<MaxLoading> Instance();

    // record.bg when its size fits, else a bitmap of the class record.url, into maxLoadingBg.
    void addBgToMc(const flash::Value& target);
    void show(const std::shared_ptr<flash::display::Stage>& stage);
    void setProgress(int32_t value);
    void setItemLoaderInfo(double pro, const flash::Value& proName);
    // A second call finds nothing left to tear down and does nothing.
    void hide();
    void hideSusliksl();
    void resetCursor();

    // What the screen is made of, for tests.
    const std::shared_ptr<flash::display::MovieClip>& clip() const { return _mc; }
    const std::shared_ptr<flash::display::Sprite>& holder() const { return _holder; }
    std::shared_ptr<flash::display::DisplayObject> doctorFrame() const { return kinds_[0].frame; }
    std::shared_ptr<flash::display::DisplayObject> noticeFrame() const { return kinds_[1].frame; }
    std::shared_ptr<com::jostrel::effect::BaseEffect> glowOf(bool notice) const { return kinds_[notice].glow; }
    MoleGame* game() const { return game_.get(); }
    bool isHidden() const { return hidden_; }

    // Placing of the content, the frames and the game, as every frame does it.
    void frameStep();

protected:
    void initialize() override;

private:
    // The doctor kind (0) and the notice kind (1) of frame.
    struct Kind {
        Kind(const char16_t* cls, const char16_t* style, const char16_t* name, double w, double h)
            : styleClass(cls), styleName(style), button(name), width(w), height(h) {}
        const char16_t* styleClass;
        const char16_t* styleName;
        const char16_t* button;
        double width, height;
        std::shared_ptr<flash::display::DisplayObject> frame;
        flash::events::EventDispatcher::ListenerHandle onMin = 0, onDispose = 0;
        std::shared_ptr<com::jostrel::effect::BaseEffect> glow;
        uint32_t glowDelay = 0;
    };

    void buildClip();
    void placeHolder();
    std::shared_ptr<flash::display::Stage> stage() const { return _stage.lock(); }
    std::shared_ptr<flash::display::DisplayObject> button(const Kind& kind) const;

    void __onEnterFrame(flash::events::Event& event);
    void __onDoctorClick(flash::events::MouseEvent& event);
    void __onNoticeClick(flash::events::MouseEvent& event);
    void openFrame(size_t kind);
    void makeFrame(size_t kind);
    void closeFrame(size_t kind);
    void forgetFrame(size_t kind);
    void minimised(size_t kind);
    void endGlow(size_t kind);

    std::shared_ptr<flash::display::Shape> _backdrop;
    std::shared_ptr<flash::display::Sprite> _holder;
    std::shared_ptr<flash::display::MovieClip> _mc;
    std::weak_ptr<flash::display::Stage> _stage;
    bool _shown = false;
    bool _framing = false;
    bool hidden_ = false;
    std::array<Kind, 2> kinds_;
    std::unique_ptr<MoleGame> game_;
    edition::RunHold ending_;  // a screen still shown when its run ends is hidden then
};

}  // namespace loading
