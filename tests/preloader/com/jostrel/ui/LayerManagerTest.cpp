#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "com/jostrel/instance/IManualSize.h"
#include "com/jostrel/toplevel/StageReferance.h"
#include "com/jostrel/ui/LayerManager.h"
#include "com/jostrel/ui/controls/Frame.h"
#include "com/jostrel/ui/core/SpriteLayer.h"
#include "com/jostrel/ui/core/UISpriteLayer.h"
#include "edition/Editions.h"
#include "edition/RunningPreloader.h"
#include "flash/core/Error.h"
#include "flash/display/Shape.h"
#include "flash/display/Sprite.h"
#include "flash/geom/Rectangle.h"
#include "flash/utils/Dictionary.h"
#include "preloader/com/jostrel/ui/UiStandIns.h"

using com::jostrel::toplevel::StageReferance;
using com::jostrel::ui::LayerManager;
using com::jostrel::ui::controls::Frame;
using flash::display::Sprite;
using ui_standins::Box;

namespace {

// Both sizes are set between beginChanges and commitChanges, so the box takes them as one change.
std::shared_ptr<Box> box(double w, double h) {
    auto b = flash::create<Box>();
    b->beginChanges();
    b->setWidth(w);
    b->setHeight(h);
    b->commitChanges();
    return b;
}

// Frames are needed beside boxes because the manager fades a frame in by default, while a box only
// fades when an effect asks for it.
std::shared_ptr<Frame> frame(double w, double h) {
    auto f = flash::create<Frame>();
    f->setWidth(w);
    f->setHeight(h);
    return f;
}

// A view that states its own extent, whatever it draws.
class Manual : public Sprite, public com::jostrel::instance::IManualSize {
public:
    // Far larger than the 10 x 10 that the test draws, so the result shows which size was used: on
    // a 1400 x 800 stage the stated size centres at 0, 0 and the drawn one would centre at 695,
    // 395.
    std::shared_ptr<flash::geom::Rectangle> viewRectangle() const override {
        return flash::create<flash::geom::Rectangle>(0, 0, 1400, 800);
    }
};

// There is no common set-up, because each test needs its own stage size or edition. A screen must
// exist before either helper is used.
class LayerManagerTest : public ::testing::Test {
protected:
    std::shared_ptr<LayerManager> layers() { return LayerManager::Instance(); }
    std::shared_ptr<com::jostrel::ui::core::SpriteLayer> layer(int32_t code) { return layers()->getLayerByType(code); }
};

// Only three layers sit directly on the stage; the other seven are children of the bottom one,
// which makes ten.
TEST_F(LayerManagerTest, StackingOfTheTenLayers) {
    ui_standins::Screen screen;
    auto& stage = *screen.stage;
    ASSERT_EQ(stage.numChildren(), 3);
    EXPECT_EQ(stage.getChildAt(0), layer(LayerManager::STAGE_BOTTOM_LAYER));
    EXPECT_EQ(stage.getChildAt(1), layer(LayerManager::STAGE_DYANMIC_LAYER));
    EXPECT_EQ(stage.getChildAt(2), layer(LayerManager::STAGE_TOP_LAYER));
    auto bottom = layer(LayerManager::STAGE_BOTTOM_LAYER);
    // Layer codes from back to front. The codes do not follow the stacking order, so a code must
    // not be used as a child index.
    const std::vector<int32_t> inside = {6, 5, 4, 3, 9, 7, 2};
    for (size_t i = 0; i < inside.size(); ++i) EXPECT_EQ(bottom->getChildAt(static_cast<int32_t>(i)), layer(inside[i])) << i;
    // A code past the last layer gives null here, whereas cleaning an unknown layer throws.
    EXPECT_FALSE(layers()->getLayerByType(10));
    EXPECT_FALSE(layer(0)->mouseEnabled());
    EXPECT_TRUE(layers()->mutiContainer);
}

TEST_F(LayerManagerTest, CentringUsesTheGameStageAndReCentringTheStageItself) {
    struct Case {
        int32_t w, h;
        double x, y;
    };
    // The first centring never works with less than 800 x 480. At 1000 x 600 a 400 x 300 view
    // lands at (1000 - 400) / 2 = 300 and (600 - 300) / 2 = 150; at 640 x 360 the minimum applies
    // and gives 200 and 90.
    for (const auto& c : std::vector<Case>{{1000, 600, 300, 150}, {640, 360, 200, 90}}) {
        ui_standins::Screen screen(c.w, c.h);
        auto view = box(400, 300);
        layers()->addToLayer(view, LayerManager::STAGE_TOP_LAYER, true, true);
        EXPECT_EQ(view->x(), c.x) << c.w;
        EXPECT_EQ(view->y(), c.y) << c.w;
        if (c.w == 640) {
            // After a resize the real stage size counts, even below the minimum: (700 - 400) / 2 =
            // 150 and (400 - 300) / 2 = 50.
            screen.stage->setSurfaceSize(700, 400);
            EXPECT_EQ(view->x(), 150);
            EXPECT_EQ(view->y(), 50);
        }
    }
}

TEST_F(LayerManagerTest, CentringKeepsFractionsOfPlainViewsAndHonoursStatedSizes) {
    ui_standins::Screen screen(800, 480);
    auto shape = flash::create<flash::display::Shape>();
    shape->graphics()->beginFill(0);
    shape->graphics()->drawRect(0, 0, 301, 10);
    layers()->centerToStage(shape);
    // (800 - 301) / 2 is kept as 249.5; a plain shape is not moved to a whole pixel.
    EXPECT_EQ(shape->x(), 249.5);

    screen.stage->setSurfaceSize(1400, 800);
    auto manual = flash::create<Manual>();
    manual->graphics()->beginFill(0);
    manual->graphics()->drawRect(0, 0, 10, 10);
    layers()->addToLayer(manual, 0, true);
    EXPECT_EQ(manual->x(), 0);
    EXPECT_EQ(manual->y(), 0);
}

TEST_F(LayerManagerTest, ViewArrivingOnAStageWithoutSizeWaitsForTheFirstRealSize) {
    ui_standins::Screen screen(0, 0);
    auto view = box(400, 300);
    layers()->addToLayer(view, 0, true);
    EXPECT_EQ(view->x(), 200);  // the first centring on the 800 x 480 floor
    // Both width and height must be above zero before the waiting view is centred again, so this
    // resize leaves it where it is.
    screen.stage->setSurfaceSize(1000, 0);
    EXPECT_EQ(view->x(), 200);  // still no height
    screen.stage->setSurfaceSize(1000, 600);
    EXPECT_EQ(view->x(), 300);
    EXPECT_EQ(view->y(), 150);
}

// Adding a view to this layer disposes the one before it, then pulls the new one back inside the
// stage and gives it the focus. With a 200 x 100 view on 800 x 480, x 700 becomes 800 - 200 = 600
// and y 400 becomes 480 - 100 = 380.
TEST_F(LayerManagerTest, TheMenuLayerHoldsOneViewAndClampsTheRightAndBottomEdges) {
    ui_standins::Screen screen(800, 480);
    auto first = box(100, 100);
    layers()->addToLayer(first, LayerManager::GAME_MENU_LAYER);
    auto second = box(200, 100);
    second->move(700, 400);
    layers()->addToLayer(second, LayerManager::GAME_MENU_LAYER);
    EXPECT_TRUE(first->isDie);
    EXPECT_EQ(second->x(), 600);
    EXPECT_EQ(second->y(), 380);
    EXPECT_EQ(screen.stage->focus(), second);
    auto left = box(50, 50);
    left->move(-30, 0);
    layers()->addToLayer(left, LayerManager::GAME_MENU_LAYER);
    // Only the right and bottom edges are limited, so a negative x stays as it was.
    EXPECT_EQ(left->x(), -30);
    // Adding the view that is already there disposes it before it is added again.
    layers()->addToLayer(left, LayerManager::GAME_MENU_LAYER);
    EXPECT_TRUE(left->isDie);
    // Any read of the menu layer empties it.
    auto another = box(10, 10);
    layers()->addToLayer(another, LayerManager::GAME_MENU_LAYER, true);
    EXPECT_EQ(another->x(), 395);  // centred: the arrival comes after the clamp
    // The result is not used; the call is made for its side effect. Code that only wants to look
    // at the open menu must therefore keep its own pointer to the view.
    layers()->getLayerByType(LayerManager::GAME_MENU_LAYER);
    EXPECT_TRUE(another->isDie);
}

TEST_F(LayerManagerTest, APressOutsideTheMenuViewsShapesClosesIt) {
    ui_standins::Screen screen(800, 480);
    auto menu = box(100, 100);
    menu->move(50, 50);
    layers()->addToLayer(menu, LayerManager::GAME_MENU_LAYER);
    // The menu covers 50 to 150 on both axes, so this press falls inside it and the next one falls
    // outside.
    screen.press(60, 60);
    EXPECT_FALSE(menu->isDie);
    screen.press(400, 400);
    EXPECT_TRUE(menu->isDie);

    // A press on a black background anywhere leaves the menu.
    auto again = box(100, 100);
    layers()->addToLayer(again, LayerManager::GAME_MENU_LAYER);
    // The background reaches over the whole stage, so the press below lands on it and not on the
    // bare stage.
    layers()->addToLayer(box(50, 50), LayerManager::GAME_TOP_LAYER, false, false, LayerManager::BLCAK_BLOCKGOUND);
    screen.press(700, 400);
    EXPECT_FALSE(again->isDie);
}

// One background serves all the views that ask for it. It moves beneath the latest of them, falls
// back to the one before when that view leaves, and is destroyed with the last.
TEST_F(LayerManagerTest, BlackBackgroundStaysBeneathTheLastViewThatAskedForIt) {
    ui_standins::Screen screen(1000, 600);
    auto top = layer(LayerManager::GAME_TOP_LAYER);
    auto a = box(10, 10), b = box(10, 10);
    layers()->addToLayer(a, LayerManager::GAME_TOP_LAYER, false, false, LayerManager::BLCAK_BLOCKGOUND);
    layers()->addToLayer(b, LayerManager::GAME_TOP_LAYER, false, false, LayerManager::BLCAK_BLOCKGOUND);
    ASSERT_EQ(top->numChildren(), 3);  // a, the background, b
    auto ground = top->getChildAt(1);
    EXPECT_EQ(top->getChildAt(2), b);
    const auto box0 = ground->getBounds(ground);
    // The rectangle exceeds the stage by 1000 on the left and right, so a stage 1000 wide gives
    // 3000. The height comes to 600 + 1000 = 1600.
    EXPECT_EQ(box0->x, -1000);
    EXPECT_EQ(box0->width, 3000);
    EXPECT_EQ(box0->height, 1600);

    top->removeChild(b);
    ASSERT_EQ(top->numChildren(), 2);
    EXPECT_EQ(top->getChildAt(0), ground);  // now beneath a
    // Added again with no background, a stays in the list.
    layers()->addToLayer(a, LayerManager::GAME_TOP_LAYER);
    // Still two, the view and its background: adding the view again without asking for a
    // background does not take its earlier request back.
    EXPECT_EQ(top->numChildren(), 2);
    top->removeChild(a);
    EXPECT_EQ(top->numChildren(), 0);  // destroyed with the list empty

    screen.stage->setSurfaceSize(500, 300);
    layers()->addToLayer(box(10, 10), LayerManager::GAME_TOP_LAYER, false, false, LayerManager::BLCAK_BLOCKGOUND);
    auto fresh = top->getChildAt(0);
    // The old background was destroyed, so a new one is built and measured on the current stage:
    // 500 + 2000 = 2500.
    EXPECT_NE(fresh, ground);
    EXPECT_EQ(fresh->getBounds(fresh)->width, 2500);
}

TEST_F(LayerManagerTest, BackgroundRectanglesOfTheOlderEdition) {
    // The edition is started before the player, stage and layers are made, so that they are all
    // set up under its rules. The steps are written out here in place of the usual screen helper.
    edition::RunningPreloader::start(edition::Editions::get(edition::EditionId::PortugueseB));
    flash::Player player;
    auto stage = flash::display::Stage::current();
    stage->setScaleMode(u"noScale");
    stage->setSurfaceSize(1000, 600);
    ui_standins::standInDomain();
    StageReferance::setup(stage);
    layers()->setup(stage);
    layers()->addToLayer(box(10, 10), 2, false, false, LayerManager::ALPHA_BLOCKGOUND);
    auto ground = layer(2)->getChildAt(0);
    auto r = ground->getBounds(ground);
    EXPECT_EQ(r->x, -500);
    EXPECT_EQ(r->y, -200);
    EXPECT_EQ(r->height, 1110);
    // No fade in this edition, and no eighth parameter by name.
    auto window = frame(50, 50);
    layers()->addToLayer(window, 0);
    EXPECT_EQ(window->alpha(), 1);
    // The eighth value is the effect, which this edition's method does not take. A call by name
    // checks the number of arguments and throws.
    const flash::Value eight[] = {flash::Value(window), 0, false, false, 0, 0, false, 1};
    EXPECT_THROW(layers()->callProperty(u"addToLayer", eight), flash::ArgumentError);
    // Puts back the base edition and clears the current domain by hand. The checks above are
    // EXPECTs, so a failed one does not skip these lines.
    edition::RunningPreloader::start(edition::Editions::base());
    flash::system::ApplicationDomain::setCurrentDomain(nullptr);
}

// The boxes lie side by side, so the press at 10, 10 meets only the first. It moves from index 0
// to 1 in the dynamic layer and must stay at 0 in the base layer, hence the comparison of two
// truth values.
TEST_F(LayerManagerTest, PressedViewsComeToTheFrontOfTheDynamicLayerOnly) {
    ui_standins::Screen screen(800, 480);
    for (int32_t code : {LayerManager::GAME_DYNAMIC_LAYER, LayerManager::GAME_BASE_LAYER}) {
        auto a = box(100, 100), b = box(100, 100);
        b->setX(200);
        layers()->addToLayer(a, code);
        layers()->addToLayer(b, code);
        screen.press(10, 10);  // on a alone
        EXPECT_EQ(layer(code)->getChildIndex(a) == 1, code == LayerManager::GAME_DYNAMIC_LAYER) << code;
        // Empties the layer so that this pass's boxes are not under the press of the next one.
        layers()->cleanLayerByType(code);
    }
}

// No effect is passed, yet the frame starts at alpha 0. At 250 ms it is part of the way, and at
// 250 + 300 = 550 ms it is past the half second and fully visible.
TEST_F(LayerManagerTest, FrameFadesInOverHalfASecond) {
    ui_standins::Screen screen(800, 480);
    auto window = frame(100, 100);
    layers()->addToLayer(window, 0, true);
    EXPECT_EQ(window->alpha(), 0);
    screen.player.advance(250);
    EXPECT_GT(window->alpha(), 0);
    EXPECT_LT(window->alpha(), 1);
    screen.player.advance(300);
    EXPECT_EQ(window->alpha(), 1);
    auto plain = box(10, 10);
    // A box with the move effect is visible at once; with SMALL_TO_BIG it starts at 0 like a
    // frame.
    layers()->addToLayer(plain, 0, false, false, 0, 0, false, LayerManager::EFFECT_MOVE);
    EXPECT_EQ(plain->alpha(), 1);
    auto faded = box(10, 10);
    layers()->addToLayer(faded, 0, false, false, 0, 0, false, LayerManager::SMALL_TO_BIG);
    EXPECT_EQ(faded->alpha(), 0);
}

TEST_F(LayerManagerTest, SideAndPairPlacement) {
    ui_standins::Screen screen(800, 480);
    auto right = box(200, 100);
    // Direction 1 places the view against the right edge, and the offset is added: 800 - 200 - 10
    // = 590. The other axis is centred, (480 - 100) / 2 = 190.
    layers()->addToSpecial(right, 1, false, true, 1, -10);
    EXPECT_EQ(right->x(), 590);
    EXPECT_EQ(right->y(), 190);
    auto middle = box(200, 100);
    // Direction 0 centres on both axes before the offsets are added: 300 - 10 = 290 and 190 + 5 =
    // 195.
    layers()->addToSpecial(middle, 1, false, false, 0, -10, 5);
    EXPECT_EQ(middle->x(), 290);
    EXPECT_EQ(middle->y(), 195);
    screen.stage->setSurfaceSize(1000, 600);  // auto-centred on both axes, whatever its direction
    EXPECT_EQ(right->x(), 400);
    EXPECT_EQ(right->y(), 250);
    // This view was added without automatic centring, so the resize leaves it in place.
    EXPECT_EQ(middle->x(), 290);

    auto one = box(200, 50), two = box(100, 50);
    one->setY(40);
    screen.stage->setSurfaceSize(800, 480);
    // The pair is centred by its two widths alone, (800 - 200 - 100) / 2 = 250. The second view
    // follows after a gap of 35 that the centring does not count, 250 + 200 + 35 = 485, and takes
    // the first one's y.
    layers()->addTolayerRelated(one, two, 1);
    EXPECT_EQ(one->x(), 250);
    EXPECT_EQ(two->x(), 485);
    EXPECT_EQ(two->y(), 40);
}

// These two layers hold fixed parts of the manager's own structure beside the views. Cleaning must
// dispose the views and leave the seven inner layers and four containers in place, or later
// additions would have nowhere to go.
TEST_F(LayerManagerTest, CleaningTheContainerLayersDisposesTheirViewsOnly) {
    ui_standins::Screen screen(800, 480);
    auto inUi = box(10, 10), onBottom = box(10, 10), inGame = box(10, 10);
    layers()->addToLayer(inUi, LayerManager::GAME_UI_LAYER, false, false, 0, 1);
    layers()->addToLayer(onBottom, LayerManager::STAGE_BOTTOM_LAYER);
    layers()->addToLayer(inGame, LayerManager::GAME_BASE_LAYER);
    layers()->cleanLayerByType(LayerManager::GAME_UI_LAYER);
    layers()->cleanLayerByType(LayerManager::STAGE_BOTTOM_LAYER);
    EXPECT_TRUE(inUi->isDie);
    EXPECT_TRUE(onBottom->isDie);
    EXPECT_FALSE(inGame->isDie);
    EXPECT_EQ(layer(LayerManager::STAGE_BOTTOM_LAYER)->numChildren(), 7);
    EXPECT_EQ(layer(LayerManager::GAME_UI_LAYER)->numChildren(), 4);
    EXPECT_THROW(layers()->cleanLayerByType(12), flash::TypeError);
}

// The sixth argument of addToLayer picks the container, so a view's parent is that container and
// not the layer itself. The containers' depth differs from their type numbers: type 2 lies at the
// back, index 0.
TEST_F(LayerManagerTest, TheUiLayerSortsViewsIntoItsContainers) {
    ui_standins::Screen screen(800, 480);
    auto ui = std::dynamic_pointer_cast<com::jostrel::ui::core::UISpriteLayer>(layer(LayerManager::GAME_UI_LAYER));
    ASSERT_TRUE(ui);
    auto down = box(10, 10);
    layers()->addToLayer(down, LayerManager::GAME_UI_LAYER, false, false, 0, 2);
    EXPECT_EQ(down->parent(), ui->getContainerByType(2).get());
    EXPECT_EQ(ui->getChildIndex(ui->getContainerByType(2)), 0);  // beneath right, up and left
    EXPECT_EQ(ui->getChildIndex(ui->getContainerByType(3)), 3);
    auto nowhere = box(10, 10);
    layers()->addToLayer(nowhere, LayerManager::GAME_UI_LAYER, false, false, 0, 7);
    // An unknown container type does not throw; the view is simply left without a parent.
    EXPECT_FALSE(nowhere->parent());
    EXPECT_FALSE(ui->getContainerByType(4));
}

}  // namespace
