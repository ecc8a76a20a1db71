// The framework's one holder of the stage: its size as last read, the game-stage size and scale,
// its own "resize" for listeners, and the global keyboard, debug and mouse-input switches.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "flash/core/Object.h"
#include "flash/events/EventDispatcher.h"

namespace flash::display {
class Stage;
}

namespace com::jostrel::toplevel {

class StageReferance final : public flash::Object {
public:
    inline static const std::u16string widthChange = u"widthChange";
    inline static const std::u16string heightChange = u"heightChange";
    // The floor of the game stage and the design size that the game scale is measured against.
    static constexpr int32_t GAME_MIN_WIDTH = 800;
    static constexpr int32_t GAME_MIN_HEIGHT = 480;
    static constexpr int32_t GAME_CAP_WIDTH = 1500;  // editions that hold the game stage
    static constexpr int32_t GAME_CAP_HEIGHT = 900;
    static constexpr int32_t DESIGN_WIDTH = 1000;
    static constexpr int32_t DESIGN_HEIGHT = 600;
    // Runs before every resize listener at the default priority, so that they read the new size.
    static constexpr int32_t RESIZE_PRIORITY = 100;

    // First call only: later calls change nothing, whatever they pass.
    static void setup(const std::shared_ptr<flash::display::Stage>& stage, bool isDebug = false);
    static std::shared_ptr<flash::display::Stage> stage();

    static int32_t stageWidth();
    static void setStageWidth(int32_t value);
    static int32_t stageHeight();
    static void setStageHeight(int32_t value);
    // Sends "resize" when a size changed since the last commit.
    static void commit();

    static flash::events::EventDispatcher& eventDispatcher();
    static flash::events::EventDispatcher::ListenerHandle addEventListener(
        const std::u16string& type, flash::events::EventDispatcher::Handler listener, bool useCapture = false,
        int32_t priority = 0, bool useWeakReference = false);
    static void removeEventListener(const std::u16string& type, flash::events::EventDispatcher::ListenerHandle handle,
                                    bool useCapture = false);

    static int32_t gameStageWidth();
    static int32_t gameStageHeight();
    static double gameScaleX();
    static double gameScaleY();

    static bool stageMouseChildren();
    // The stage's children stop or start taking mouse input, and so do the game engine's.
    static void setStageMouseChildren(bool value);

    static bool keyBoardEnable();
    static void setKeyBoardEnable(bool value);
    static bool isDebug();
    static void setIsDebug(bool value);

private:
    struct State;
    static State& state();
    static void onStageResize();
    static void registerPoll();
    static void pollFrameEnd();
    static void readStageSize();
};

}  // namespace com::jostrel::toplevel
