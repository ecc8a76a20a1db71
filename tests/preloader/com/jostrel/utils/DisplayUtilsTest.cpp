/*
 * Checks the display helpers of DisplayUtils: frames, layout, stage and container tests,
 * measuring, fitting, hit areas and caret positions. Each test builds small display objects with
 * known sizes and compares the result with numbers worked out by hand. The fixture supplies a
 * player and a stage of 1000 x 600, which the stage tests depend on. Some behaviour differs
 * between editions, so a few tests start another edition halfway through, and the fixture returns
 * to the base edition afterwards.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "com/jostrel/events/ComponentEvent.h"
#include "com/jostrel/geom/InnerRectangle.h"
#include "com/jostrel/geom/LockDirectionTypes.h"
#include "com/jostrel/toplevel/StageReferance.h"
#include "com/jostrel/ui/core/Component.h"
#include "com/jostrel/ui/image/Image.h"
#include "com/jostrel/ui/text/FilterFrameText.h"
#include "com/jostrel/utils/DisplayUtils.h"
#include "edition/Editions.h"
#include "edition/RunningPreloader.h"
#include "flash/core/Array.h"
#include "flash/core/Player.h"
#include "flash/core/Registration.h"
#include "flash/core/Utf8.h"
#include "flash/display/BitmapData.h"
#include "flash/display/MovieClip.h"
#include "flash/display/Shape.h"
#include "flash/display/Sprite.h"
#include "flash/display/Stage.h"
#include "flash/filters/ColorMatrixFilter.h"
#include "flash/text/TextField.h"
#include "flash/text/TextFormat.h"

using com::jostrel::geom::InnerRectangle;
using com::jostrel::geom::LockDirectionTypes;
using com::jostrel::toplevel::StageReferance;
using com::jostrel::ui::image::Image;
using com::jostrel::ui::text::FilterFrameText;
using com::jostrel::utils::DisplayUtils;
using flash::display::BitmapData;
using flash::display::Shape;
using flash::display::Sprite;
using flash::geom::Point;

namespace {

class DisplayUtilsTest : public ::testing::Test {
protected:
    // The stage is set up after the preloader has started and is then given to StageReferance.
    // With "noScale" the surface size becomes the stage size, so the edges tested below lie at
    // 1000 and 600.
    void SetUp() override {
        edition::RunningPreloader::start(edition::Editions::base());
        stage = flash::display::Stage::current();
        stage->setScaleMode(u"noScale");
        stage->setSurfaceSize(1000, 600);
        StageReferance::setup(stage);
    }
    // The running edition outlives a single test, and some tests leave another one running.
    // Without this start the following tests would run under the wrong edition.
    void TearDown() override { edition::RunningPreloader::start(edition::Editions::base()); }

    flash::Player player;
    std::shared_ptr<flash::display::Stage> stage;
};

TEST_F(DisplayUtilsTest, SetFrameActsOnImagesClipsAndTextFieldsOnly) {
    // The image shows the state's filter list on itself; the text field records the state.
    auto image = flash::create<Image>();
    auto lit = flash::create<flash::filters::ColorMatrixFilter>();
    // The list holds one entry per state, counted from 1: state 1 has null and state 2 has a list
    // with one filter. Setting frame 2 must therefore leave exactly one filter on the image.
    image->setFrameFilters(flash::Array::of({flash::Value(flash::null), flash::Value(flash::Array::of({flash::Value(lit)}))}));
    auto text = flash::create<FilterFrameText>();
    auto clip = flash::create<flash::display::MovieClip>();
    clip->setFrames(4);
    auto sprite = flash::create<Sprite>();
    DisplayUtils::setFrame(image, 2);
    DisplayUtils::setFrame(text, 3);
    DisplayUtils::setFrame(clip, 4);
    // A sprite has no frames, and a null object is accepted as well; neither call may throw.
    DisplayUtils::setFrame(sprite, 2);
    DisplayUtils::setFrame(nullptr, 2);
    ASSERT_EQ(image->filters().size(), 1u);
    EXPECT_EQ(text->currentFrameIndex(), 3);
    EXPECT_EQ(clip->currentFrame(), 4);
    // The clip is stopped on the frame it was sent to, so that it does not play on from there.
    EXPECT_FALSE(clip->isPlaying());
    EXPECT_TRUE(sprite->filters().empty());
}

TEST_F(DisplayUtilsTest, LayoutKeepsSizesOfZeroAndRedrawsAComponentOnce) {
    auto sprite = flash::create<Sprite>();
    sprite->graphics()->beginFill(0);
    sprite->graphics()->drawRect(0, 0, 50, 40);
    // In this mode the first two numbers are the position, and no size is given. The drawn 50 x 40
    // must survive, because setting a width of 0 would make the sprite vanish.
    DisplayUtils::layoutDisplayWithInnerRect(sprite, flash::create<InnerRectangle>(10, 20, LockDirectionTypes::NO_SCALE_TL2),
                                             300, 200);
    EXPECT_EQ(sprite->x(), 10);
    EXPECT_EQ(sprite->y(), 20);
    EXPECT_EQ(sprite->width(), 50);
    // Without a rectangle there is nothing to apply, so the position from the previous call stays.
    DisplayUtils::layoutDisplayWithInnerRect(sprite, nullptr, 300, 200);
    EXPECT_EQ(sprite->x(), 10);

    auto component = flash::create<com::jostrel::ui::core::Component>();
    int redraws = 0;
    // Position and size are set one after the other, yet the listener may hear of them once.
    // Counting the events shows that the changes were gathered into one batch.
    component->addEventListener(u"propertiesChanged", [&](flash::events::Event&) { ++redraws; });
    // Mode 13 with para1 10, para2 60, para3 20, para4 30: a fixed 60 x 30 box at (10, 20).
    DisplayUtils::layoutDisplayWithInnerRect(component, flash::create<InnerRectangle>(10, 60, 20, 30, LockDirectionTypes::NO_SCALE_TL),
                                             300.9, 200.2);
    EXPECT_EQ(redraws, 1);
    EXPECT_EQ(component->x(), 10);
    EXPECT_EQ(component->width(), 60);
    EXPECT_EQ(component->height(), 30);

    // The older Portuguese edition sets a size of 0 too.
    edition::RunningPreloader::start(edition::Editions::get(edition::EditionId::PortugueseB));
    // The component still measures 60 x 30 from the layout above, so a skipped zero would show up
    // as those old numbers.
    auto zero = flash::create<InnerRectangle>(10, 0, 20, 0, LockDirectionTypes::NO_SCALE_TL);
    DisplayUtils::layoutDisplayWithInnerRect(component, zero, 300, 200);
    EXPECT_EQ(component->width(), 0);
    EXPECT_EQ(component->height(), 0);
}

TEST_F(DisplayUtilsTest, StageTestCountsTheEdgesAsInside) {
    struct Case {
        double x, y;
        bool inside;
    };
    // The corners (0, 0) and (1000, 600) belong to the stage; a single pixel beyond an edge is
    // outside.
    for (const auto& c : std::vector<Case>{{0, 0, true}, {1000, 600, true}, {-1, 0, false}, {1001, 0, false}, {5, 601, false}})
        EXPECT_EQ(DisplayUtils::isInTheStage(flash::create<Point>(c.x, c.y)), c.inside) << c.x << "," << c.y;
    auto parent = flash::create<Sprite>();
    // With a parent given, the point is in that parent's coordinates: 990 + 10 = 1000 is still on
    // the edge, while 990 + 11 = 1001 is past it.
    parent->setX(990);
    stage->addChild(parent);
    EXPECT_TRUE(DisplayUtils::isInTheStage(flash::create<Point>(10, 0), parent));
    EXPECT_FALSE(DisplayUtils::isInTheStage(flash::create<Point>(11, 0), parent));
}

TEST_F(DisplayUtilsTest, TargetOrContain) {
    auto outer = flash::create<Sprite>();
    auto inner = flash::create<Sprite>();
    auto leaf = flash::create<Shape>();
    outer->addChild(inner);
    inner->addChild(leaf);
    EXPECT_TRUE(DisplayUtils::isTargetOrContain(leaf, leaf));
    EXPECT_TRUE(DisplayUtils::isTargetOrContain(leaf, outer));
    // The relation runs one way: a container holds its leaf, but the leaf does not hold the
    // container.
    EXPECT_FALSE(DisplayUtils::isTargetOrContain(outer, leaf));
    EXPECT_FALSE(DisplayUtils::isTargetOrContain(nullptr, outer));
    inner->setX(30);
    outer->setY(5);
    // The point moves from the coordinates of inner to those of outer, so the x of inner is added,
    // 1 + 30 = 31. The y of outer is its own place in its parent and must not be added, which
    // leaves 2.
    auto p = DisplayUtils::getPointFromObject(flash::create<Point>(1, 2), inner, outer);
    EXPECT_EQ(p->x, 31);
    EXPECT_EQ(p->y, 2);
}

TEST_F(DisplayUtilsTest, VisibleSizeMeasuresFromTheOrigin) {
    auto shape = flash::create<Shape>();
    shape->graphics()->beginFill(0x00FF00);
    shape->graphics()->drawRect(5, 5, 10, 10);
    shape->setX(300);  // its own position does not count
    // The rectangle starts where the drawing starts, but its width and height run from the origin
    // to the far edge: 5 + 10 = 15, not 10.
    auto r = DisplayUtils::getVisibleSize(shape);
    EXPECT_EQ(r->x, 5);
    EXPECT_EQ(r->y, 5);
    EXPECT_EQ(r->width, 15);
    EXPECT_EQ(r->height, 15);
    auto empty = DisplayUtils::getVisibleSize(flash::create<Sprite>());
    EXPECT_EQ(empty->width + empty->height + empty->x + empty->y, 0);
}

TEST_F(DisplayUtilsTest, WidestLineIsCappedInTheBaseEditionOnly) {
    auto format = flash::create<flash::text::TextFormat>();
    format->setProperty(u"size", 20);
    // Two hundred wide letters at size 20 are far wider than the cap. The TurkishA measurement at
    // the end, of the same text and format, confirms that 802 is the limit and not the true width.
    const std::u16string longLine(200, u'W');
    EXPECT_EQ(DisplayUtils::getTextFieldMaxLineWidth(longLine, format, false), 802);
    // Three HTML parts joined by two "<br>" are three lines: as wide as the widest part alone.
    const double joined = DisplayUtils::getTextFieldMaxLineWidth(u"a<br>wide part<BR>b", nullptr, true);
    EXPECT_EQ(joined, DisplayUtils::getTextFieldMaxLineWidth(u"wide part", nullptr, true));
    // The same words on a single line come out wider, so a break that was not recognised would be
    // noticed.
    EXPECT_LT(joined, DisplayUtils::getTextFieldMaxLineWidth(u"a wide part b", nullptr, true));
    edition::RunningPreloader::start(edition::Editions::get(edition::EditionId::TurkishA));
    EXPECT_GT(DisplayUtils::getTextFieldMaxLineWidth(longLine, format, false), 802);
}

TEST_F(DisplayUtilsTest, CoverFitIntoARectangle) {
    struct Case {
        double w, h;
        bool zoomOut;
        double rw, rh;
    };
    const auto rect = flash::create<flash::geom::Rectangle>(10, 10, 100, 100);
    // The scale is the larger of the two ratios, so that the rectangle is covered. For 50 x 25 the
    // ratios are 2 and 4, and 4 gives 200 x 100. For 400 x 200 they are 0.25 and 0.5; 0.5 gives
    // 200 x 100, but only when zoomOut allows shrinking, otherwise the size stays.
    for (const auto& c : std::vector<Case>{{200, 100, true, 200, 100}, {50, 25, true, 200, 100}, {400, 200, false, 400, 200},
                                           {400, 200, true, 200, 100}, {100, 100, true, 100, 100}}) {
        auto shape = flash::create<Shape>();
        shape->graphics()->beginFill(0);
        shape->graphics()->drawRect(0, 0, c.w, c.h);
        auto r = DisplayUtils::fullInRect(shape, rect, c.zoomOut);
        // The result starts at the corner of the rectangle even when it is wider; it is not
        // centred. The shape itself is moved and scaled to match the returned rectangle.
        EXPECT_EQ(r->x, 10);
        EXPECT_DOUBLE_EQ(r->width, c.rw) << c.w;
        EXPECT_DOUBLE_EQ(r->height, c.rh) << c.w;
        EXPECT_DOUBLE_EQ(shape->width(), c.rw) << c.w;
        EXPECT_EQ(shape->y(), 10);
    }
}

TEST_F(DisplayUtilsTest, HitAreaTilesTheOpaquePixels) {
    auto opaque = flash::create<BitmapData>(12, 12, true, 0xFF112233u);
    auto area = DisplayUtils::getHitArea(opaque, 5);
    const auto box = area->getBounds(area);
    EXPECT_EQ(box->width, 15);  // squares at 0, 5 and 10 reach to 15
    EXPECT_EQ(box->height, 15);
    // This point lies outside the 12 x 12 picture but inside the last square, which covers 10 to
    // 15. A coarse step makes the area reach past the pixels.
    EXPECT_TRUE(area->hitsShape(14.5, 14.5));

    auto half = flash::create<BitmapData>(10, 10, true, 0u);
    // The left half is only half opaque and still counts as hit; the right half keeps an alpha of
    // 0 and does not.
    half->fillRect(flash::geom::Rect{0, 0, 5, 10}, 0x80FFFFFFu);
    auto left = DisplayUtils::getHitArea(half);
    EXPECT_TRUE(left->hitsShape(1, 1));
    EXPECT_FALSE(left->hitsShape(7, 1));
    // A step below one pixel still ends.
    EXPECT_TRUE(DisplayUtils::getHitArea(half, 0)->hitsShape(4.5, 9.5));
}

TEST_F(DisplayUtilsTest, GrayFilterIsSharedAndAbsentByNameInTheOlderEdition) {
    auto first = DisplayUtils::grayFilter();
    EXPECT_EQ(first, DisplayUtils::grayFilter());
    // The matrix is stored as rows of five. Index 0 is red to red, index 6 (row 1, column 1) green
    // to green, and index 18 (row 3, column 3) alpha to alpha, whose 1 keeps transparency
    // unchanged.
    EXPECT_DOUBLE_EQ(first->matrix()[0], 0.3086);
    EXPECT_DOUBLE_EQ(first->matrix()[6], 0.6094);
    EXPECT_DOUBLE_EQ(first->matrix()[18], 1);
    // The class object is fetched before the edition changes and used after it, so the error
    // concerns the missing property and not a missing class.
    auto cls = flash::NativeLibrary::named("preloader").find(u"com.jostrel.utils.DisplayUtils");
    edition::RunningPreloader::start(edition::Editions::get(edition::EditionId::PortugueseB));
    EXPECT_THROW(cls->getProperty(u"grayFilter"), flash::ReferenceError);
}

TEST_F(DisplayUtilsTest, CaretLineAfterALineBreakIsTheNextLine) {
    auto field = flash::create<flash::text::TextField>();
    field->setMultiline(true);
    // The characters sit at index 0 to 4, with the break at 2. A caret at 3 stands before "c" on
    // the second line, and one at 2 stands after "b" on the first.
    field->setText(u"ab\rcd");
    const int32_t line = DisplayUtils::getTextFieldLineHeight(field);
    ASSERT_GT(line, 0);
    field->setSelection(3, 3);  // just after the break
    // The position is the top of the line holding the caret, so on the second line it equals
    // exactly one line height, and on the first it is 0.
    EXPECT_EQ(DisplayUtils::getTextFieldCareLinePosY(field), line);
    field->setSelection(2, 2);
    EXPECT_EQ(DisplayUtils::getTextFieldCareLinePosY(field), 0);
    EXPECT_GT(DisplayUtils::getTextFieldCareLinePosX(field), 0);
    field->setSelection(0, 0);
    EXPECT_EQ(DisplayUtils::getTextFieldCareLinePosY(field), 0);
    EXPECT_EQ(DisplayUtils::getTextFieldCareLinePosX(field), 0);
}

TEST_F(DisplayUtilsTest, HandleDisplaySkipsNullAndMouseSwitchOff) {
    auto a = flash::create<Sprite>();
    auto b = flash::create<Shape>();
    // The null in the middle must be passed over without ending the loop, which the check on the
    // last object shows.
    const flash::Value list[] = {flash::Value(a), flash::Value(flash::null), flash::Value(b)};
    DisplayUtils::handleDisplay(false, list);
    EXPECT_FALSE(a->visible());
    EXPECT_FALSE(b->visible());
    DisplayUtils::setDisplayObjectNotEnable(a);
    EXPECT_FALSE(a->mouseEnabled());
    EXPECT_FALSE(a->mouseChildren());
    auto rect = DisplayUtils::drawRectShape(30, 20);
    EXPECT_EQ(rect->width(), 30);
    // A shape passed in is reused and returned. The width of 5 shows that the earlier 30 x 20
    // drawing was cleared first; otherwise the larger one would still set the size.
    EXPECT_EQ(DisplayUtils::drawRectShape(5, 5, rect), rect);
    EXPECT_EQ(rect->width(), 5);
}

TEST_F(DisplayUtilsTest, NullArgumentsAreTheRuntimesNullReferenceNotACrash) {
    auto cls = flash::NativeLibrary::named("preloader").find(u"com.jostrel.utils.DisplayUtils");
    const flash::Value none[] = {flash::Value(flash::null)};
    // The calls go through the registered names, as a script's would, and a null argument has to
    // surface as a catchable TypeError.
    for (const char16_t* name : {u"getVisibleSize", u"isInTheStage", u"getHitArea", u"getTextFieldLineHeight", u"drawTextShape"})
        EXPECT_THROW(cls->callProperty(name, none), flash::TypeError) << flash::toUtf8(name);
}

TEST_F(DisplayUtilsTest, TextShapeDotsTheDrawnGlyphs) {
    auto field = flash::create<flash::text::TextField>();
    field->setWidth(40);
    field->setHeight(20);
    // An empty field has no glyph pixels, so no dot is drawn and the bounds are empty. This also
    // proves that the dots counted later come from the text.
    auto blank = DisplayUtils::drawTextShape(field);
    EXPECT_TRUE(blank->getBounds(blank)->isEmpty());
    field->setText(u"W");
    auto dots = DisplayUtils::drawTextShape(field);
    EXPECT_TRUE(dots->cacheAsBitmap());
    const auto box = dots->getBounds(dots);
    EXPECT_FALSE(box->isEmpty());
    EXPECT_LT(box->right(), 42);  // within the field, a dot's radius past its pixels at most
}

}  // namespace
