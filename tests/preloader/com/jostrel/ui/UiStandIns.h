// Test stand-ins for what the game's art registers by name: a drawn box component, windows with
// groups, a library picture and a tip view; the resource paths; plus the stage and layers.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "com/jostrel/ui/core/Component.h"
#include "com/jostrel/ui/tip/ITip.h"
#include "flash/core/Player.h"
#include "flash/display/Bitmap.h"
#include "flash/display/BitmapData.h"
#include "flash/display/Sprite.h"
#include "flash/display/Stage.h"
#include "flash/system/ApplicationDomain.h"

namespace ui_standins {

// A component that draws its logical size in one colour and counts its redraws.
class Box : public com::jostrel::ui::core::Component {
public:
    uint32_t color = 0x3366CC;
    std::u16string label;
    int redraws = 0;
    std::vector<std::vector<std::u16string>> changes;  // the keys of every redraw

protected:
    void onProppertiesUpdate() override;
};

// Windows of one group each, as the factory's group requests want them.
class MainWindow : public Box {
public:
    std::vector<std::u16string> groups() const override { return {u"main"}; }
};
class OtherWindow : public Box {
public:
    std::vector<std::u16string> groups() const override { return {u"other"}; }
};

// A library picture: 30 by 20 green pixels, whatever size it is built with.
class Picture : public flash::display::BitmapData {
public:
    Picture(int32_t = 0, int32_t = 0) : BitmapData(30, 20, true, 0xFF00AA00u) {}
};

// A tip view of a fixed size that records what the manager gives it.
class TipView : public flash::display::Sprite, public com::jostrel::ui::tip::ITip {
public:
    TipView();
    void resize(double width, double height);
    std::shared_ptr<flash::display::DisplayObject> asDisplayObject() override { return sharedAs<DisplayObject>(); }
    flash::Value tipData() const override { return data; }
    void setTipData(const flash::Value& value) override {
        data = value;
        ++shows;
    }
    void setIsFollowMouse(bool value) override { follow = value; }
    bool isFollowMouse() const override { return follow; }
    void setIsSingleToneTip(bool value) override { single = value; }
    bool isSingleToneTip() const override { return single; }
    void setDirection(int32_t value) override { direction = value; }

    flash::Value data;
    bool follow = false, single = false;
    int32_t direction = -1;
    int shows = 0;
    static double nextWidth, nextHeight;  // the size of the next view built
};
class OneLineTip : public TipView {};

// A fresh domain with the stand-ins ahead of the preloader's classes, set as the running one; the
// resource root "res/" and the language "en".
std::shared_ptr<flash::system::ApplicationDomain> standInDomain();

// Player, stage of the given size (no scaling), stage reference and layers, for one test.
class Screen {
public:
    explicit Screen(int32_t width = 1000, int32_t height = 600);
    ~Screen();
    flash::Player player;
    std::shared_ptr<flash::display::Stage> stage;
    void press(double x, double y);
};

}  // namespace ui_standins
