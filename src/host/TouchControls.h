// The touch controls over a running game: a star button at the left edge that opens a panel of
// shortcut buttons, each typing one of the game's keyboard shortcuts, and two magnifier buttons at
// the right edge that step the resolution. Each set can be switched off; the choice is saved.
#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "flash/display/Sprite.h"
#include "flash/display/Stage.h"
#include "flash/events/Event.h"
#include "host/ControlButton.h"

namespace host {

class TouchControls : public flash::display::Sprite {
public:
    struct Shortcut {
        const char16_t* label;
        uint32_t keyCode;
        uint32_t charCode;
    };
    static const std::array<Shortcut, 25> SHORTCUTS;
    static constexpr int32_t COLUMNS = 3;
    static constexpr int32_t ROWS = 9;
    static constexpr double MIN_UNIT = 40;
    static constexpr double UNIT_PER_HEIGHT = 0.07;
    static constexpr double EDGE = 4;        // pixels from the stage's edges
    static constexpr double PANEL_GAP = 8;   // between the star button and its panel

    // `settings`: the settings store's data, or none without a store.
    TouchControls(std::shared_ptr<flash::display::Stage> stage, std::shared_ptr<flash::Object> settings);

    std::function<void(int32_t direction)> onZoom;
    std::function<void(const std::u16string& key, const flash::Value& value)> onSave;
    std::function<void(const std::u16string& message)> log;

    // Lays the controls out anew for the stage's current size; the panel is closed afterwards.
    void rebuild();

    bool showShortcuts() const { return showShortcuts_; }
    // Stores and saves the value and lays out again, even when it did not change.
    void setShowShortcuts(bool on);
    bool pinch() const { return pinch_; }
    void setPinch(bool on);

    // The unit of every control's size: the larger of 40 and 0.07 of the stage height.
    static double unitFor(double stageHeight) { return std::max(MIN_UNIT, UNIT_PER_HEIGHT * stageHeight); }
    double unit() const { return unit_; }

    // Makes the stage receive one shortcut's key-down and key-up, as if typed.
    void sendKey(const Shortcut& shortcut);

    // The built controls (none while their set is off), for input routed by tests and the layout.
    const std::shared_ptr<ControlButton>& toggleButton() const { return toggleBtn_; }
    const std::shared_ptr<flash::display::Sprite>& bar() const { return bar_; }
    bool barOpen() const { return bar_ && bar_->visible(); }
    const std::shared_ptr<ControlButton>& shortcutButton(size_t row) const { return shortcutBtns_.at(row); }
    const std::shared_ptr<ControlButton>& zoomInButton() const { return zoomIn_; }
    const std::shared_ptr<ControlButton>& zoomOutButton() const { return zoomOut_; }

protected:
    void initialize() override;

private:
    void onFrame(flash::events::Event& event);
    void onToggleTap(flash::events::Event& event);
    void buildShortcuts(double width, double height);
    void buildZoom(double width, double height);
    std::shared_ptr<ControlButton> magnifier(bool plus, double x, double y);
    void save(const std::u16string& key, bool value);

    std::weak_ptr<flash::display::Stage> stage_;
    std::shared_ptr<ControlButton> toggleBtn_;
    std::shared_ptr<flash::display::Sprite> bar_;
    std::array<std::shared_ptr<ControlButton>, 25> shortcutBtns_;
    std::shared_ptr<ControlButton> zoomIn_, zoomOut_;
    double unit_ = 50;
    int32_t lastW_ = -1, lastH_ = -1;
    bool showShortcuts_ = true;
    bool pinch_ = true;
};

}  // namespace host
