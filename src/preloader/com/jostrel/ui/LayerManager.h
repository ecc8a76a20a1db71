// The ten display layers on the stage and the rules for adding views to them: centring on the
// game stage, re-centring on resizes, blocking backgrounds, the one-view menu layer that a press
// elsewhere closes, and the fade-in of dialog windows.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "edition/PreloaderRun.h"
#include "flash/core/Object.h"

namespace flash::display {
class DisplayObject;
class Stage;
}  // namespace flash::display
namespace flash::events {
class Event;
class MouseEvent;
}  // namespace flash::events
namespace flash::geom {
class Point;
}
namespace flash::utils {
class Dictionary;
}
namespace com::jostrel::ui::core {
class Component;
class SpriteLayer;
}  // namespace com::jostrel::ui::core

namespace com::jostrel::ui {

class LayerManager : public flash::Object {
    struct Token {};

public:
    static constexpr int32_t STAGE_TOP_LAYER = 0;
    static constexpr int32_t STAGE_DYANMIC_LAYER = 1;
    static constexpr int32_t GAME_TOP_LAYER = 2;
    static constexpr int32_t GAME_DYNAMIC_LAYER = 3;
    static constexpr int32_t GAME_UI_LAYER = 4;
    static constexpr int32_t GAME_BASE_LAYER = 5;
    static constexpr int32_t GAME_BOTTOM_LAYER = 6;
    static constexpr int32_t GAME_MENU_LAYER = 7;
    static constexpr int32_t STAGE_BOTTOM_LAYER = 8;
    static constexpr int32_t GAME_DYNAMIC_LAYER2 = 9;
    static constexpr int32_t NONE_BLOCKGOUND = 0;
    static constexpr int32_t BLCAK_BLOCKGOUND = 1;
    static constexpr int32_t ALPHA_BLOCKGOUND = 2;
    static constexpr int32_t SMALL_TO_BIG = 1;
    static constexpr int32_t EFFECT_MOVE = 2;
    // The fade-in of a dialog window, in seconds.
    static constexpr double FADE_SECONDS = 0.5;

    explicit LayerManager(Token);
    ~LayerManager() override;

    static std::shared_ptr<LayerManager> Instance();

    void setup(const std::shared_ptr<flash::display::Stage>& stage);
    // For 7 the menu layer is emptied first; any code outside 0 to 9 gives null.
    std::shared_ptr<core::SpriteLayer> getLayerByType(int32_t type);
    void cleanLayerByType(int32_t type);
    void clearGameMenuLayer();
    void clearnStageDynamic();
    void clearnGameDynamic();
    void cleanGameTop();
    // View to its auto-centre flag, until the view leaves the stage.
    std::shared_ptr<flash::utils::Dictionary> settingMap() const { return _settingMap; }

    void addToLayer(const std::shared_ptr<flash::display::DisplayObject>& source, int32_t type, bool center = false,
                    bool isAutoCenter = false, int32_t blockBackgound = 0, int32_t containerType = 0,
                    bool constraintCenter = false, int32_t animation = 0);
    void addToSpecial(const std::shared_ptr<flash::display::DisplayObject>& source, int32_t type, bool center = false,
                      bool isAutoCenter = false, int32_t direction = -1, double offsetX = 0, double offsetY = 0,
                      int32_t blockBackgound = 0, bool constraintCenter = false);
    void addTolayerRelated(const std::shared_ptr<flash::display::DisplayObject>& source1,
                           const std::shared_ptr<flash::display::DisplayObject>& source2, int32_t type,
                           bool center = true, bool isAutoCenter = false, int32_t blockBackgound = 0, int32_t diff = 35);

    // Places the view in the middle of the game stage, by its stated, visible or bounding size.
    void centerToStage(const std::shared_ptr<flash::display::DisplayObject>& source, bool constraintCenter = false);

    std::shared_ptr<core::Component> mutiContainer;
    std::shared_ptr<flash::geom::Point> clickPos;
    // clickPos by name: editions without it have no such member.
    std::shared_ptr<flash::geom::Point> checkedClickPos() const;
    void setCheckedClickPos(std::shared_ptr<flash::geom::Point> point);

private:
    struct Size {
        double width, height;
    };
    Size measure(const std::shared_ptr<flash::display::DisplayObject>& source, bool constraintCenter) const;
    void cleanSprite(const std::shared_ptr<core::SpriteLayer>& target);
    void fadeIn(const std::shared_ptr<flash::display::DisplayObject>& source);
    bool isFrame(const flash::display::DisplayObject& source) const;
    void onSourceAddedToStage(flash::events::Event& event);
    void onPendingResize(flash::events::Event& event);
    void onStagePress(flash::events::MouseEvent& event);

    std::shared_ptr<core::SpriteLayer> _stageTopLayer, _stageDynamicLayer, _stageBottomLayer, _gameTopLayer,
        _gameDynamicLayer, _gameUILayer, _gameBaseLayer, _gameBottomLayer, _gameMenuLayer, _gameDynamicLayer2;
    std::shared_ptr<flash::utils::Dictionary> _settingMap;
    std::shared_ptr<flash::utils::Dictionary> _settingMap2;
    std::vector<std::shared_ptr<flash::display::DisplayObject>> _sourceList;
    // What the manager put on the stage and hears there, for as long as the run goes on.
    std::vector<edition::RunHold> onStage_;
    edition::RunHold stagePress_, pendingResize_;
};

}  // namespace com::jostrel::ui
