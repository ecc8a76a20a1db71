/*
 * Checks how text buttons take their size from a label and how icon buttons place their icon,
 * along with the frames both pass on to these parts. Small helpers supply bitmaps and labels of
 * known size, so expected positions can be worked out by hand. Properties set between beginChanges
 * and commitChanges are applied together, while those set outside such a batch act one by one, and
 * several tests depend on that difference. The last test goes through the editions to see which of
 * them centre icons by default.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "com/jostrel/ui/controls/AbstractTextButton.h"
#include "com/jostrel/ui/controls/IconButton.h"
#include "com/jostrel/ui/text/FilterFrameText.h"
#include "flash/display/Bitmap.h"
#include "flash/display/BitmapData.h"
#include "flash/display/MovieClip.h"
#include "preloader/com/jostrel/ui/ControlsScreen.h"

using com::jostrel::ui::controls::AbstractTextButton;
using com::jostrel::ui::controls::IconButton;
using com::jostrel::ui::text::FilterFrameText;
using controls_test::ControlsScreen;
using flash::display::Bitmap;
using flash::display::BitmapData;

namespace {

std::shared_ptr<Bitmap> block(int32_t w, int32_t h) {
    // Fully opaque and of one colour; the tests use just its size.
    return flash::create<Bitmap>(flash::create<BitmapData>(w, h, true, 0xFF446688u));
}

// A label of a fixed size.
std::shared_ptr<FilterFrameText> label(double w, double h) {
    auto field = flash::create<FilterFrameText>();
    // Auto-size is turned off before the width and height are set, so that the text cannot change
    // them.
    field->setAutoSize(u"none");
    field->setAutoDisplay(false);
    field->setWidth(w);
    field->setHeight(h);
    return field;
}

// A text button with a background and a label, its properties set in one batch.
template <class B = AbstractTextButton>
std::shared_ptr<B> textButton(const std::shared_ptr<flash::display::DisplayObject>& back, double labelW, double labelH,
                              const std::u16string& rect = u"") {
    auto b = flash::create<B>();
    b->beginChanges();
    b->setBackgound(back);
    b->setTextField(label(labelW, labelH));
    // Without a rectangle the setter is not called at all, which leaves the button as it is when
    // nobody has set one.
    if (!rect.empty()) b->setBackgoundInnerRectString(rect);
    b->commitChanges();
    return b;
}

class TextAndIconButtonTest : public ::testing::Test {
protected:
    ControlsScreen screen;
};

TEST_F(TextAndIconButtonTest, TheLabelsInnerRectangleSizesTheButton) {
    // The background starts at 30 by 10 and is stretched to the label's 80 by 20, with no margin
    // around it.
    auto plain = textButton(block(30, 10), 80, 20);
    EXPECT_EQ(plain->width(), 80);
    EXPECT_EQ(plain->height(), 20);
    EXPECT_EQ(plain->textField()->x(), 0);
    EXPECT_EQ(plain->backgound()->width(), 80);
    EXPECT_EQ(plain->backgound()->height(), 20);

    // The first four numbers act as margins left, right, top and bottom: 10 + 80 + 10 = 100 wide
    // and 5 + 20 + 5 = 30 high, with the label at (10, 5).
    auto framed = textButton(block(30, 10), 80, 20, u"10,10,5,5,-1");
    EXPECT_EQ(framed->width(), 100);
    EXPECT_EQ(framed->height(), 30);
    EXPECT_EQ(framed->textField()->x(), 10);
    EXPECT_EQ(framed->textField()->y(), 5);

    // Without auto-size the button keeps its size; the label still goes to (para1, para3).
    auto fixed = flash::create<AbstractTextButton>();
    fixed->beginChanges();
    // With auto-size on, the same label and rectangle would give 100 by 30 instead of the 150 by
    // 44 set below.
    fixed->setAutoSizeAble(false);
    fixed->setBackgound(block(30, 10));
    fixed->setTextField(label(80, 20));
    fixed->setBackgoundInnerRectString(u"10,10,5,5,-1");
    fixed->setWidth(150);
    fixed->setHeight(44);
    fixed->commitChanges();
    EXPECT_EQ(fixed->backgound()->width(), 150);
    EXPECT_EQ(fixed->backgound()->height(), 44);
    EXPECT_EQ(fixed->textField()->x(), 10);
}

TEST_F(TextAndIconButtonTest, TheBackgroundIsStretchedOnlyOnceALabelArrives) {
    auto b = flash::create<AbstractTextButton>();
    // No batch here, since the state between the two setters is what is being checked: the button
    // first takes the background's 120 by 40, then the label's 80 by 20.
    b->setBackgound(block(120, 40));
    EXPECT_EQ(b->width(), 120);
    EXPECT_EQ(b->backgound()->height(), 40);
    b->setTextField(label(80, 20));
    EXPECT_EQ(b->backgound()->width(), 80);
    EXPECT_EQ(b->backgound()->height(), 20);
}

TEST_F(TextAndIconButtonTest, TheTextIsWrittenAtEveryDraw) {
    auto b = textButton(block(30, 10), 80, 20);
    auto field = std::dynamic_pointer_cast<FilterFrameText>(b->textField());
    b->setText(u"Jogar");
    EXPECT_EQ(field->text(), u"Jogar");
    b->enableHtml = true;
    b->setText(u"<b>Sair</b>");
    // With HTML on, the tags are read as markup, so the field reports just the word between them.
    EXPECT_EQ(field->text(), u"Sair");
    // Goes through the generic property setter, which can carry a null value; the field must then
    // be empty and not keep the old word.
    b->setProperty(u"text", flash::Value(flash::null));
    EXPECT_EQ(field->text(), u"");
}

TEST_F(TextAndIconButtonTest, LabelAndIconFollowTheStateUnlessTold) {
    auto b = screen.make<AbstractTextButton>(u"dialog.okButton");
    auto field = std::dynamic_pointer_cast<FilterFrameText>(b->textField());
    ASSERT_TRUE(field);
    b->setFrame(2);
    EXPECT_EQ(field->currentFrameIndex(), 2);
    // From here the button moves to frame 3 alone and its label stays at 2.
    b->textFrameChange = false;
    b->setFrame(3);
    EXPECT_EQ(field->currentFrameIndex(), 2);
    EXPECT_EQ(b->currentFrameIndex(), 3);
    EXPECT_EQ(b->filters().size(), 1u);  // the button's own filters still change

    auto icon = flash::create<flash::display::MovieClip>();
    // Four frames are needed for the clip to be able to follow the button to its fourth state.
    icon->setFrames(4);
    auto ib = flash::create<IconButton>();
    ib->setIcon(icon);
    ib->setFrame(4);
    EXPECT_EQ(icon->currentFrame(), 4);
    ib->iconFrameChange = false;
    ib->setFrame(2);
    EXPECT_EQ(icon->currentFrame(), 4);
}

TEST_F(TextAndIconButtonTest, ABitmapIconIsCentredOnTheBackground) {
    auto b = flash::create<IconButton>();
    b->beginChanges();
    b->setBackgound(block(100, 40));
    auto icon = block(20, 10);
    // The scale must be reset before centring. At scale 1 the icon is 20 wide and lands at (100 -
    // 20) / 2 + 2 = 42; measured at scale 2 it would be 40 wide and land at 32. Down the button it
    // is (40 - 10) / 2 = 15.
    icon->setScaleX(2);
    b->setIcon(icon);
    b->setOffSetX(2);
    b->commitChanges();
    EXPECT_EQ(icon->x(), 42);
    EXPECT_EQ(icon->y(), 15);
    EXPECT_EQ(icon->scaleX(), 1);
    b->setOffSetY(3);  // placed at once, without a draw
    EXPECT_EQ(icon->y(), 18);

    // A clip stays where it is, and its rectangle plays no part.
    auto clipButton = flash::create<IconButton>();
    clipButton->beginChanges();
    clipButton->setBackgound(block(100, 40));
    auto clip = flash::create<flash::display::MovieClip>();
    // A place that neither centring nor the rectangle's 40 would produce, so a move by either
    // would show.
    clip->setX(7);
    clipButton->setIcon(clip);
    clipButton->setIconInnerRectString(u"40,102,15,29,13");
    clipButton->commitChanges();
    EXPECT_EQ(clip->x(), 7);

    // An offset before the icon exists changes nothing until an update places it.
    auto late = flash::create<IconButton>();
    late->setBackgound(block(100, 40));
    // The offset is kept until there is an icon to place: (100 - 20) / 2 + 10 = 50.
    late->setOffSetX(10);
    auto lateIcon = block(20, 10);
    late->setIcon(lateIcon);
    EXPECT_EQ(lateIcon->x(), 50);
}

TEST_F(TextAndIconButtonTest, WithoutCentringTheIconsRectanglePlacesAndSizesIt) {
    auto b = flash::create<IconButton>();
    b->beginChanges();
    b->setAutoCenter(false);
    b->setBackgound(block(200, 60));
    auto icon = block(20, 10);
    b->setIcon(icon);
    // Unlike the label's rectangle, the second and fourth numbers are a size here and not margins:
    // the icon goes to (40, 15) and is stretched from 20 by 10 to 102 by 29.
    b->setIconInnerRectString(u"40,102,15,29,13");
    b->commitChanges();
    EXPECT_EQ(icon->x(), 40);
    EXPECT_EQ(icon->y(), 15);
    EXPECT_EQ(icon->width(), 102);
    EXPECT_EQ(icon->height(), 29);
}

TEST_F(TextAndIconButtonTest, ChildrenFromBottomToTop) {
    auto b = screen.make<IconButton>(u"dialog.iconButton");
    b->beginChanges();
    b->setTransparentEnable(true);
    b->setTextField(label(20, 10));
    b->commitChanges();
    // A fatal check, because the lookups below need all five children to be there.
    ASSERT_EQ(b->numChildren(), 5);
    EXPECT_EQ(b->getChildAt(0), b->hitAreaShape());
    EXPECT_EQ(b->getChildAt(1), b->backgound());
    EXPECT_EQ(b->getChildAt(2), b->textField());
    EXPECT_EQ(b->getChildAt(3), b->icon());
    EXPECT_EQ(b->getChildAt(4), b->lockBit());
    // Kept in a local because the button lets go of its icon on disposal, and the icon's parent is
    // still to be checked.
    auto icon = b->icon();
    b->dispose();
    EXPECT_FALSE(icon->parent());
    EXPECT_FALSE(b->icon());
}

TEST(IconButtonEditions, OnlyTheEnglishLineageBEditionsPlaceIconsByTheirRectangles) {
    for (const auto* e : edition::Editions::all()) {
        // Made anew in each round so that the button is built under that edition's own defaults.
        ControlsScreen screen(*e);
        const bool byRectangle = e->id == edition::EditionId::EnglishB || e->id == edition::EditionId::EnglishB2;
        auto b = screen.make<IconButton>(u"com.jostrel.ui.controls.IconButton");
        EXPECT_EQ(b->autoCenter(), !byRectangle);
    }
}

}  // namespace
