/*
 * Builds one dialog from named styles, puts it on a layer of an 800 by 480 stage and checks its
 * layout, the look of its buttons and its answers to simulated pointer and keyboard input. The
 * fixture makes the window and its parts anew for each test and lets the fade-in pass first. The
 * tests then turn positions inside the content into stage positions, feed those to the input
 * driver, and read back either object state or pixels of the rendered stage. The offsets written
 * here therefore have to match the styles the parts are made from.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "com/jostrel/events/ComponentEvent.h"
#include "com/jostrel/events/FrameEvent.h"
#include "com/jostrel/ui/LayerManager.h"
#include "com/jostrel/ui/controls/AbstractTextButton.h"
#include "com/jostrel/ui/controls/Frame.h"
#include "com/jostrel/ui/controls/IconButton.h"
#include "com/jostrel/ui/text/FilterFrameText.h"
#include "flash/core/Function.h"
#include "flash/display/BitmapData.h"
#include "flash/events/MouseEvent.h"
#include "preloader/com/jostrel/ui/ControlsScreen.h"
#include "support/TestPaths.h"

using com::jostrel::events::ComponentEvent;
using com::jostrel::events::FrameEvent;
using com::jostrel::ui::LayerManager;
using com::jostrel::ui::controls::AbstractTextButton;
using com::jostrel::ui::controls::BaseButton;
using com::jostrel::ui::controls::Frame;
using com::jostrel::ui::controls::IconButton;
using com::jostrel::ui::text::FilterFrameText;
using controls_test::ControlsScreen;
using flash::Value;

namespace {

struct Rgb {
    int r, g, b;
};
Rgb rgbAt(const flash::display::BitmapData& shot, double x, double y) {
    // Fractions are cut off, so a sample at 12.5 reads pixel 12. A pixel of 0x3C8A20 comes back as
    // red 60, green 138 and blue 32.
    const uint32_t p = shot.getPixel(static_cast<int32_t>(x), static_cast<int32_t>(y));
    return {static_cast<int>(p >> 16 & 0xFF), static_cast<int>(p >> 8 & 0xFF), static_cast<int>(p & 0xFF)};
}

// The dialog of the stand-in UI module, built from its style document and shown on a layer.
class DialogWindowFromStyles : public ::testing::Test {
protected:
    void SetUp() override {
        // The surface comes first because shoot renders to it and copies it; its size is also the
        // one the centring checks divide.
        screen.stage->attachSurface(800, 480);
        window = screen.make<Frame>(u"dialog.window");
        // A fatal failure here ends SetUp and keeps the test body from running without a window.
        ASSERT_TRUE(window);
        message = screen.make<FilterFrameText>(u"dialog.message");
        message->setText(u"Escolha como continuar a sua aventura no servidor");
        input = screen.make<FilterFrameText>(u"dialog.input");
        // These positions are relative to the window's content, not to the stage.
        input->setY(34);
        ok = screen.make<AbstractTextButton>(u"dialog.okButton");
        ok->move(0, 106);
        cancel = screen.make<AbstractTextButton>(u"dialog.cancelButton");
        cancel->move(134, 106);
        star = screen.make<IconButton>(u"dialog.iconButton");
        star->move(288, 106);
        for (const auto& part : std::vector<std::shared_ptr<flash::display::DisplayObject>>{message, input, ok, cancel, star})
            window->addToContent(part);
        LayerManager::Instance()->addToLayer(window, LayerManager::GAME_TOP_LAYER, true, false, LayerManager::BLCAK_BLOCKGOUND);
        screen.player.advance(600);  // past the window's fade-in
    }

    // Where a child of the content lies on the stage.
    double stageX(const flash::display::DisplayObject& part) { return window->x() + 24 + part.x(); }
    // With the window at (210, 125), the OK button at (0, 106) in the content lies at 210 + 24 =
    // 234 across and 125 + 56 + 106 = 287 down. A window whose content starts elsewhere needs
    // other numbers here.
    double stageY(const flash::display::DisplayObject& part) { return window->y() + 56 + part.y(); }

    // Renders at once, saves the picture for viewing and returns a copy of the surface. The copy
    // matters because a test keeps several shots side by side while later renders overwrite the
    // surface.
    std::shared_ptr<flash::display::BitmapData> shoot(const std::string& name) {
        screen.stage->renderNow();
        screen.stage->screenshot((testsupport::outputDir("controls_dialog") / name).string());
        return screen.stage->surface()->clone();
    }

    // Members are destroyed in reverse order, so the pointers below are released before the screen
    // they were made on.
    ControlsScreen screen;
    std::shared_ptr<Frame> window;
    std::shared_ptr<FilterFrameText> message, input;
    std::shared_ptr<AbstractTextButton> ok, cancel;
    std::shared_ptr<IconButton> star;
};

TEST_F(DialogWindowFromStyles, IsBuiltCentredAndLaidOut) {
    EXPECT_EQ(window->alpha(), 1);
    EXPECT_EQ(window->x(), (800 - 380) / 2);
    EXPECT_EQ(window->y(), (480 - 230) / 2);
    EXPECT_EQ(window->backgound()->width(), 380);
    EXPECT_EQ(std::dynamic_pointer_cast<FilterFrameText>(window->title())->text(), u"Aviso");
    // The label sizes its button: 18 on each side, 6 above and below.
    EXPECT_EQ(ok->width(), ok->textField()->width() + 36);
    EXPECT_EQ(ok->textField()->x(), 18);
    // An icon 24 wide in a button 44 wide starts at 10.
    EXPECT_EQ(star->icon()->x(), (44 - 24) / 2);
    EXPECT_EQ(message->text().substr(message->text().size() - 3), u"...");  // cut to its 320 pixels
    EXPECT_TRUE(Frame::hasOpenFrame());
}

TEST_F(DialogWindowFromStyles, RendersEachVisualStateOfItsButtons) {
    const std::vector<std::shared_ptr<BaseButton>> buttons = {ok, cancel, star, window->closeButton()};
    // Eight pixels in from the left edge is short of the label, which starts at 18, so the sample
    // hits the button's face and not a letter.
    const double okX = stageX(*ok) + 8, okY = stageY(*ok) + ok->height() / 2;

    message->setFrame(1);
    auto normal = shoot("dialog_1_normal.png");

    // Over: the pointer over the OK button, the other buttons shown in the same state.
    screen.input.moveTo(okX, okY);
    // Checked before the loop sets the frame by hand, since after it a button that ignored the
    // pointer would look the same.
    EXPECT_EQ(ok->currentFrameIndex(), 2);
    for (const auto& b : buttons) b->setFrame(2);
    message->setFrame(2);
    auto over = shoot("dialog_2_over.png");

    screen.input.press(okX, okY);
    EXPECT_EQ(ok->currentFrameIndex(), 3);
    // OK is left out because the press itself has to bring it to frame 3.
    for (const auto& b : buttons)
        if (b != ok) b->setFrame(3);
    auto pressed = shoot("dialog_3_pressed.png");
    screen.input.release(okX, okY);

    for (const auto& b : buttons) b->setEnable(false);
    auto disabled = shoot("dialog_4_disabled.png");

    // The OK button's face: lighter when over, darker pressed, grey when disabled.
    const Rgb n = rgbAt(*normal, okX, okY), o = rgbAt(*over, okX, okY), d = rgbAt(*disabled, okX, okY);
    const Rgb p = rgbAt(*pressed, okX + 1, okY + 1);  // pressed, the button moved by one pixel
    // The face must be clearly green: with red at 60, green has to be at least 101.
    EXPECT_GT(n.g, n.r + 40);
    EXPECT_GT(o.g, n.g);
    EXPECT_LT(p.g, n.g);
    // Grey means nearly equal channels, so (120, 121, 119) passes and (120, 124, 120) does not.
    EXPECT_NEAR(d.r, d.g, 2);
    EXPECT_NEAR(d.g, d.b, 2);
    // The label follows: white, then yellow over.
    const auto& label = *ok->textField();
    bool yellowLabel = false;
    // Where the letters fall is not known beforehand, so the label's middle row is scanned across
    // its width and one yellow pixel is enough. The limit on blue tells yellow from white: (255,
    // 220, 80) counts, (255, 255, 255) does not.
    for (int dx = 0; dx < static_cast<int>(label.width()); ++dx) {
        const Rgb c = rgbAt(*over, stageX(*ok) + label.x() + dx, stageY(*ok) + label.y() + label.height() / 2);
        yellowLabel = yellowLabel || (c.r > 200 && c.g > 180 && c.b < 140);
    }
    EXPECT_TRUE(yellowLabel);
}

TEST_F(DialogWindowFromStyles, IsClickedThroughByTheInputDriver) {
    std::vector<int32_t> codes;
    window->addEventListener(FrameEvent::RESPONSE,
                             [&](flash::events::Event& e) { codes.push_back(static_cast<FrameEvent&>(e).responseCode); });
    int confirmed = 0, starred = 0, moved = 0;
    // The OK button is heard through its click handle and the icon button through a plain CLICK
    // listener, so both ways of learning of a click are covered.
    ok->setClickHandle(flash::makeFunction([&](std::span<const Value>) -> Value {
        ++confirmed;
        return {};
    }));
    star->addEventListener(flash::events::MouseEvent::CLICK, [&](flash::events::Event&) { ++starred; });
    window->addEventListener(ComponentEvent::FRAME_MOVE_COMPLETE, [&](flash::events::Event&) { ++moved; });

    screen.input.tap(stageX(*ok) + 10, stageY(*ok) + 10);
    screen.input.tap(stageX(*star) + 22, stageY(*star) + 16);
    EXPECT_EQ(confirmed, 1);
    EXPECT_EQ(starred, 1);

    // Typing a name, then Enter in the single-line field answers; Escape too.
    screen.input.tap(stageX(*input) + 20, stageY(*input) + 10);
    EXPECT_EQ(screen.stage->focus(), input);
    screen.input.type(u"Vandrel");
    EXPECT_EQ(input->text(), u"Vandrel");
    // 13 is Enter and 27 is Escape. Neither response closes the window, so the close button can
    // still be tapped afterwards and the three codes arrive in this order.
    screen.input.key(13);
    screen.input.key(27);
    auto close = window->closeButton();
    // The close button is placed relative to the window itself, so the content's offset of 24 and
    // 56 must not be added.
    screen.input.tap(window->x() + close->x() + 13, window->y() + close->y() + 13);
    EXPECT_EQ(codes, (std::vector<int32_t>{FrameEvent::ENTER_CLICK, FrameEvent::ESC_CLICK, FrameEvent::CLOSE_CLICK}));

    // Dragged by its title bar.
    const double x0 = window->x(), y0 = window->y();
    // The grip at 20 below the top edge is above the content, which starts at 56. The pointer goes
    // from +60 to +10 and from +20 to -40, so the window moves by -50 and -60.
    screen.input.drag(x0 + 60, y0 + 20, x0 + 10, y0 - 40);
    EXPECT_EQ(moved, 1);
    EXPECT_EQ(window->x(), x0 - 50);
    EXPECT_EQ(window->y(), y0 - 60);
    shoot("dialog_5_dragged.png");

    // Disposing the window has to reach the buttons in its content and also lower the open state
    // that Frame keeps for all windows.
    window->dispose();
    EXPECT_TRUE(ok->isDie);
    EXPECT_FALSE(Frame::hasOpenFrame());
}

}  // namespace
