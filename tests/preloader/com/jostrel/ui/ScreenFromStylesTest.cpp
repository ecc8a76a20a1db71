/*
 * Runs one login screen from style XML to pixels. The factory reads the styles and builds a
 * window, whose property update calls the factory again for each button it names, and the layer
 * manager then centres the window over a dark background. The test checks the child list, the
 * position and the rendered colours, then resizes the stage and checks the position and window
 * colour again. The styles must be set up before anything is created by name, and the stage must
 * be rendered before a pixel is read.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "com/jostrel/ui/ComponentFactory.h"
#include "com/jostrel/ui/LayerManager.h"
#include "com/jostrel/ui/core/SpriteLayer.h"
#include "flash/core/Registration.h"
#include "flash/xml/XML.h"
#include "preloader/com/jostrel/ui/UiStandIns.h"
#include "support/TestPaths.h"

using com::jostrel::ui::ComponentFactory;
using com::jostrel::ui::LayerManager;
using ui_standins::Box;

namespace {

// A window that builds its buttons from the style names in its "buttons" list, in a row along
// its bottom edge.
class Panel : public Box {
public:
    const std::u16string& buttons() const { return buttons_; }
    void setButtons(const std::u16string& value) {
        // An equal value returns before anything is marked as changed, so setting the same list
        // again doesn't rebuild the buttons.
        if (value == buttons_) return;
        buttons_ = value;
        onPropertiesChanged(u"buttons");
    }

protected:
    void onProppertiesUpdate() override {
        Box::onProppertiesUpdate();
        // Updates for other properties, such as a new width alone, stop here and keep the existing
        // buttons where they are.
        if (!hasChangedKey(u"buttons")) return;
        removeChildren();
        double x = 20;
        for (const auto& style : ComponentFactory::parasArgs(buttons_)) {
            auto button = std::dynamic_pointer_cast<Box>(ComponentFactory::Instance()->creat(style));
            // In the 400 by 240 window the 120 by 36 buttons get y = 240 - 36 - 20 = 184, and x =
            // 20 for the first and 20 + 120 + 20 = 160 for the second.
            button->move(x, _height - button->height() - 20);
            x += button->width() + 20;
            addChild(button);
        }
    }

private:
    std::u16string buttons_;
};
// Ties the class name used in the style to this type, and the "buttons" attribute to the setter,
// so a value from the XML goes through the same change check as one set in code.
const auto panelClass = flash::Registration<Panel>(u"test.ui.Panel", u"test.ui.Box", "preloader")
                            .accessor(u"buttons", &Panel::buttons, &Panel::setButtons);

const char16_t* const kLoginScreen =
    u"<style name='login'>"
    u"<components>"
    u"<component stylename='buttonBase' classname='test.ui.Box' width='120' height='36'/>"
    u"<component stylename='okButton' parentStyle='buttonBase' classname='test.ui.Box' color='0x33AA33' label='OK'/>"
    u"<component stylename='cancelButton' parentStyle='buttonBase' classname='test.ui.Box' color='0xAA3333'"
    u" label='Cancel'/>"
    u"<component stylename='loginWindow' classname='test.ui.Panel' width='400' height='240' color='0x2244AA'"
    u" buttons='okButton, cancelButton'/>"
    u"</components>"
    u"</style>";

TEST(ScreenFromStyles, WindowWithButtonsIsCentredRenderedAndReCentred) {
    ui_standins::Screen screen(1000, 600);
    screen.stage->attachSurface(1000, 600);
    auto factory = ComponentFactory::Instance();
    factory->setup(flash::xml::XML::parse(kLoginScreen));

    auto window = std::dynamic_pointer_cast<Panel>(factory->creat(u"loginWindow"));
    ASSERT_TRUE(window);
    // Size, colour and button list arrive as one batch: a redraw for each attribute would make
    // this count higher.
    EXPECT_EQ(window->redraws, 1);
    ASSERT_EQ(window->numChildren(), 2);
    auto ok = std::dynamic_pointer_cast<Box>(window->getChildAt(0));
    EXPECT_EQ(ok->label, u"OK");
    EXPECT_EQ(ok->width(), 120);  // from the parent style

    LayerManager::Instance()->addToLayer(window, LayerManager::GAME_TOP_LAYER, true, true, LayerManager::BLCAK_BLOCKGOUND);
    // Centred on the stage: (1000 - 400) / 2 = 300 and (600 - 240) / 2 = 180.
    EXPECT_EQ(window->x(), 300);
    EXPECT_EQ(window->y(), 180);

    screen.stage->renderNow();
    auto shot = screen.stage->surface();
    EXPECT_EQ(shot->getPixel(500, 250), 0x2244AAu);             // the window
    // The middle of the button: it starts at y 184 in the window and is 36 high, so its middle is
    // at 184 + 18 = 202.
    EXPECT_EQ(shot->getPixel(300 + 20 + 60, 180 + 202), 0x33AA33u);  // the OK button
    EXPECT_EQ(shot->getPixel(300 + 160 + 60, 180 + 202), 0xAA3333u);  // the Cancel button
    const uint32_t corner = shot->getPixel(5, 5);                 // white under the black background at 0.6
    // Black at 0.6 leaves 0.4 of the white below it: 255 * 0.4 = 102, with 2 either way for
    // rounding.
    EXPECT_NEAR(static_cast<int>(corner & 0xFF), 102, 2);
    screen.stage->screenshot((testsupport::outputDir("framework_screen") / "centred.png").string());

    // The resize alone must move the window, with no second addToLayer: (1200 - 400) / 2 = 400 and
    // (700 - 240) / 2 = 230.
    screen.stage->setSurfaceSize(1200, 700);
    EXPECT_EQ(window->x(), 400);
    EXPECT_EQ(window->y(), 230);
    screen.stage->renderNow();
    EXPECT_EQ(screen.stage->surface()->getPixel(600, 300), 0x2244AAu);
    screen.stage->screenshot((testsupport::outputDir("framework_screen") / "recentred.png").string());
}

}  // namespace
