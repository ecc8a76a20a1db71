/*
 * Checks images whose pixels come from picture classes looked up by name through a resource link.
 * Each test gets a fresh ControlsScreen, adds the styles below and has the screen build an image
 * by its style name; the image creates a display object, sizes it and hands it out for inspection.
 * Small picture classes with known sizes are registered here so that each result can be worked
 * out. Styles must be added before an image is made from them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "com/jostrel/ui/image/CustomBitmap.h"
#include "com/jostrel/ui/image/Image.h"
#include "com/jostrel/ui/image/ScaleBitmapImage.h"
#include "com/jostrel/utils/ClassUtils.h"
#include "flash/core/Array.h"
#include "flash/core/Error.h"
#include "flash/core/Registration.h"
#include "flash/display/NineSliceBitmap.h"
#include "flash/filters/ColorMatrixFilter.h"
#include "flash/filters/GlowFilter.h"
#include "preloader/com/jostrel/ui/ControlsScreen.h"

using com::jostrel::ui::image::CustomBitmap;
using com::jostrel::ui::image::Image;
using com::jostrel::ui::image::ScaleBitmapImage;
using controls_test::ControlsScreen;
using flash::Value;
using flash::display::BitmapData;
using flash::display::NineSliceBitmap;

namespace {

// A tip background of 260 by 80, an input background of 73 by 28, and a picture that records the
// size it was asked for.
class TipBack : public standin::art::LibraryPicture {
public:
    // The requested size is ignored: the picture is always 260 by 80, so that size in a result
    // must have come from the picture itself.
    explicit TipBack(int32_t = 0, int32_t = 0) : LibraryPicture(260, 80) {}
};
class InputBack : public standin::art::LibraryPicture {
public:
    explicit InputBack(int32_t = 0, int32_t = 0) : LibraryPicture(73, 28) {}
};
class SizeRecorder : public standin::art::LibraryPicture {
public:
    // Records the arguments and not the resulting size, which stays 30 by 30. The list is static
    // and grows with each instance made in the program, so a test has to clear it before it
    // counts.
    SizeRecorder(int32_t w = 0, int32_t h = 0) : LibraryPicture(30, 30) { asked.push_back({w, h}); }
    static inline std::vector<std::pair<int32_t, int32_t>> asked;
};
// Registered at static initialization under the name used in the styles. The two zeros are the
// arguments used when a picture is created without a size.
const auto tipBackClass = flash::Registration<TipBack>(u"test.art.TipBack", u"flash.display.BitmapData", standin::art::LIBRARY)
                              .constructor<int32_t, int32_t>(0, 0);
const auto inputBackClass =
    flash::Registration<InputBack>(u"test.art.InputBack", u"flash.display.BitmapData", standin::art::LIBRARY)
        .constructor<int32_t, int32_t>(0, 0);
const auto recorderClass =
    flash::Registration<SizeRecorder>(u"test.art.SizeRecorder", u"flash.display.BitmapData", standin::art::LIBRARY)
        .constructor<int32_t, int32_t>(0, 0);

// The sizes left out matter as much as those given: star and tip have none, wideStar has just a
// width. The recorded entry places its resource link between height and width to show that
// attribute order does not matter. The grid strings list the left, top, right and bottom edges,
// and the one for badGrid lies far outside its 24-pixel picture.
const char16_t* const kStyles =
    u"<style name='imageTest'><components>"
    u"<component stylename='star' classname='com.jostrel.ui.image.Image' resourceLink='standin.art.StarIcon'/>"
    u"<component stylename='wideStar' classname='com.jostrel.ui.image.Image' resourceLink='standin.art.StarIcon' width='100'/>"
    u"<component stylename='tip' classname='com.jostrel.ui.image.ScaleBitmapImage' resourceLink='test.art.TipBack'"
    u" scaleGridString='10,10,250,70' alpha='0.8'/>"
    u"<component stylename='input' classname='com.jostrel.ui.image.ScaleBitmapImage' resourceLink='test.art.InputBack'"
    u" width='248' height='53' scaleGridString='10,10,63,18'/>"
    u"<component stylename='recorded' classname='com.jostrel.ui.image.ScaleBitmapImage' height='53'"
    u" resourceLink='test.art.SizeRecorder' width='248'/>"
    u"<component stylename='badGrid' classname='com.jostrel.ui.image.ScaleBitmapImage' resourceLink='standin.art.StarIcon'"
    u" scaleGridString='10,10,250,70'/>"
    u"<component stylename='nowhere' classname='com.jostrel.ui.image.Image' resourceLink='no.such.Art'/>"
    u"</components></style>";

class ImageTest : public ::testing::Test {
protected:
    void SetUp() override { screen.addStyles(kStyles); }
    ControlsScreen screen;
};

TEST_F(ImageTest, CustomBitmapTakesItsPixelsFromTheResourceLink) {
    auto bitmap = screen.make<CustomBitmap>(u"standin.art.StarIcon");
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->stylename(), u"standin.art.StarIcon");
    EXPECT_EQ(bitmap->width(), 24);  // the picture's own size, whatever the style asked for
    // The pixels are held here so that the tests can still ask whether they were disposed after
    // the bitmap has let go of them.
    auto pixels = bitmap->bitmapData();
    bitmap->setResourceLink(u"standin.art.StarIcon");
    EXPECT_EQ(bitmap->bitmapData(), pixels);  // the same name makes no second instance
    bitmap->setResourceLink(u"");
    EXPECT_TRUE(pixels->disposed());
    EXPECT_FALSE(bitmap->bitmapData());
    EXPECT_EQ(bitmap->width(), 0);
    bitmap->setResourceLink(u"standin.art.LockIcon");
    EXPECT_EQ(bitmap->height(), 18);
    EXPECT_THROW(bitmap->setResourceLink(u"no.such.Art"), flash::ReferenceError);
    // The old picture is released before the new name is looked up, so a failed lookup leaves the
    // bitmap without pixels and not with the previous ones. The next lines show that it can still
    // take another link.
    EXPECT_FALSE(bitmap->bitmapData());

    bitmap->setResourceLink(u"standin.art.LockIcon");
    auto shown = bitmap->bitmapData();
    bitmap->dispose();
    EXPECT_TRUE(shown->disposed());
    EXPECT_EQ(bitmap->resourceLink(), u"");
    // Dispose clears the resource link but leaves the style name alone, although both began with
    // the same text.
    EXPECT_EQ(bitmap->stylename(), u"standin.art.StarIcon");
}

TEST_F(ImageTest, TheFirstDrawFillsAZeroSizeFromTheDisplayOnce) {
    auto star = screen.make<Image>(u"star");
    ASSERT_TRUE(star && star->display());
    EXPECT_EQ(star->width(), 24);
    EXPECT_EQ(star->height(), 24);

    auto wide = screen.make<Image>(u"wideStar");
    // The style's width is applied to the display, while the height it left at 0 is filled from
    // the display's 24. The picture is not scaled in proportion.
    EXPECT_EQ(wide->display()->width(), 100);
    EXPECT_EQ(wide->display()->height(), 24);
    EXPECT_EQ(wide->height(), 24);

    // A later resource link alone: the old display goes, the new one keeps its own size, and so
    // does the image.
    auto old = std::dynamic_pointer_cast<CustomBitmap>(wide->display());
    wide->setResourceLink(u"standin.art.LockIcon");
    EXPECT_TRUE(old->resourceLink().empty());
    EXPECT_FALSE(old->parent());
    // The lock icon is 16 by 18 and keeps that size, because a new link alone passes on no width
    // or height. The image therefore reports 100 by 24 around a smaller display until a size is
    // set again.
    EXPECT_EQ(wide->display()->width(), 16);
    EXPECT_EQ(wide->width(), 100);
    EXPECT_EQ(wide->height(), 24);
    wide->setHeight(30);
    EXPECT_EQ(wide->display()->height(), 30);

    // A first draw before any resource link uses the flag up: a zero height stays zero.
    auto early = flash::create<Image>();
    // Outside a batch this redraws at once, while there is no display to measure. In a batch
    // together with the link, the first draw would have found the display and filled the height.
    early->setWidth(50);
    early->setResourceLink(u"standin.art.StarIcon");
    EXPECT_EQ(early->height(), 0);
    EXPECT_EQ(early->display()->height(), 24);
}

TEST_F(ImageTest, NineSliceGridIsTheRectangleBetweenItsEdges) {
    auto tip = screen.make<ScaleBitmapImage>(u"tip");
    auto display = std::dynamic_pointer_cast<NineSliceBitmap>(tip->display());
    ASSERT_TRUE(display);
    auto grid = display->scale9Grid();
    // The string gives edges and the rectangle gives sizes: from 10,10,250,70 the width is 250 -
    // 10 = 240 and the height 70 - 10 = 60.
    EXPECT_EQ(grid->rect(), (flash::geom::Rect{10, 10, 240, 60}));
    EXPECT_EQ(tip->width(), 260);  // no size in the style: the picture's own
    EXPECT_DOUBLE_EQ(tip->alpha(), 0.8);

    auto input = screen.make<ScaleBitmapImage>(u"input");
    auto field = std::dynamic_pointer_cast<NineSliceBitmap>(input->display());
    EXPECT_EQ(field->width(), 248);
    EXPECT_EQ(field->height(), 53);
    // The 73 by 28 picture has 10-pixel borders on all sides. At 248 by 53 they stay 10, and the
    // middle grows from 53 by 8 to 228 by 33. A scale other than 1 would mean that the borders had
    // been stretched as well.
    EXPECT_EQ(field->scaleX(), 1);  // redrawn in nine cells, not scaled
    EXPECT_EQ(field->scale9Grid()->rect(), (flash::geom::Rect{10, 10, 53, 8}));
}

TEST_F(ImageTest, TheNineSliceBufferIsMadeAtTheSizeTheStyleGives) {
    SizeRecorder::asked.clear();
    screen.make<ScaleBitmapImage>(u"recorded");
    // A single instance proves that the picture was created after all attributes were known.
    // Creating it as soon as the link was set would have asked for a width of 0, or made a second
    // instance later.
    ASSERT_EQ(SizeRecorder::asked.size(), 1u);
    EXPECT_EQ(SizeRecorder::asked[0], (std::pair<int32_t, int32_t>{248, 53}));
}

TEST_F(ImageTest, ResourceAndGridErrorsReachTheCaller) {
    EXPECT_THROW(screen.make<Image>(u"nowhere"), flash::ReferenceError);
    // The grid's right edge of 250 and bottom edge of 70 do not fit a picture of 24 by 24. The
    // error passes through the factory to the caller.
    EXPECT_THROW(screen.make<ScaleBitmapImage>(u"badGrid"), flash::ArgumentError);
    // An image without a display keeps only its values.
    auto empty = flash::create<Image>();
    empty->setScaleGridString(u"1,2,3,4");
    empty->setWidth(40);
    EXPECT_FALSE(empty->display());
    EXPECT_EQ(empty->numChildren(), 0);
}

TEST_F(ImageTest, StatesPutTheirFiltersOnTheImageAndStateOneOnTheDisplay) {
    auto star = screen.make<Image>(u"star");
    auto glow = flash::create<flash::filters::GlowFilter>();
    auto light = flash::create<flash::filters::ColorMatrixFilter>();
    auto list = [](std::initializer_list<Value> items) { return Value(flash::Array::of(items)); };
    // States count from 1: a glow, nothing, a colour matrix and an empty list. Setting the lists
    // puts state 1's filters on the display at once, without a call to setFrame().
    star->setFrameFilters(flash::Array::of({list({Value(glow)}), Value(flash::null), list({Value(light)}), list({})}));
    // Filters are shown as copies: their kinds tell them apart.
    auto isGlow = [](const auto& list) {
        return list.size() == 1 && std::dynamic_pointer_cast<flash::filters::GlowFilter>(list[0]);
    };
    EXPECT_TRUE(isGlow(star->display()->filters()));

    // The list for state 3 goes on the image itself and leaves the display's glow in place, so
    // both can be in effect together.
    star->setFrame(3);
    ASSERT_EQ(star->filters().size(), 1u);
    EXPECT_TRUE(std::dynamic_pointer_cast<flash::filters::ColorMatrixFilter>(star->filters()[0]));
    // Valid states here are 1 to 4, so 0 and 5 lie just outside at either end.
    star->setFrame(0);
    star->setFrame(5);
    EXPECT_EQ(star->filters().size(), 1u);  // outside the lists: nothing changes
    // The null entry for state 2 counts as a state without filters: it clears the image, unlike a
    // number outside the lists.
    star->setFrame(2);
    EXPECT_TRUE(star->filters().empty());
    EXPECT_TRUE(isGlow(star->display()->filters()));  // the display keeps state 1's

    // Through the style's filter string, by set name.
    screen.addStyles(
        u"<style name='sets'><sets><set stylename='core.normal_f' type='flash.filters.GlowFilter'/></sets></style>");
    // The names are split at commas, one per state, and null marks a state without filters. As
    // with the arrays, state 1 shows on the display right away.
    star->setFilterString(u"core.normal_f,null");
    EXPECT_EQ(star->display()->filters().size(), 1u);
    EXPECT_EQ(star->filterString(), u"core.normal_f,null");
}

TEST_F(ImageTest, DisposeFreesTheDisplay) {
    auto star = screen.make<Image>(u"star");
    auto shown = std::dynamic_pointer_cast<CustomBitmap>(star->display());
    // Both the display and its pixels are fetched before dispose, since the image gives up its
    // display and could not be asked for them afterwards.
    auto pixels = shown->bitmapData();
    star->dispose();
    EXPECT_TRUE(pixels->disposed());
    EXPECT_FALSE(star->display());
    EXPECT_TRUE(star->isDie);
}

TEST(ImageEditions, TheOlderImageTakesEveryDisplaysSize) {
    // Builds its own screen instead of using the fixture, because the edition has to be chosen
    // when the screen is constructed.
    ControlsScreen screen(edition::Editions::get(edition::EditionId::PortugueseB));
    screen.addStyles(kStyles);
    auto wide = screen.make<Image>(u"wideStar");
    // The same style gives 100 in the fixture's edition. Here the display's size is written back
    // to the image at every new link, so the lock icon below changes it to 16 by 18.
    EXPECT_EQ(wide->width(), 24);  // the width of the same batch gave way to the display's
    wide->setResourceLink(u"standin.art.LockIcon");
    EXPECT_EQ(wide->width(), 16);
    EXPECT_EQ(wide->height(), 18);
    // The nine-slice image keeps the size it was given and fills no zero.
    auto input = screen.make<ScaleBitmapImage>(u"input");
    EXPECT_EQ(input->width(), 248);
    auto tip = screen.make<ScaleBitmapImage>(u"tip");
    // The tip's style names no size, and in this edition the width stays 0 where the fixture's
    // edition reports 260.
    EXPECT_EQ(tip->width(), 0);
}

TEST_F(ImageTest, PropertiesAreReachableByName) {
    auto image = std::dynamic_pointer_cast<Image>(
        com::jostrel::utils::ClassUtils::CreatInstance(u"com.jostrel.ui.image.Image"));
    ASSERT_TRUE(image);
    // The batch lets link and width reach the first draw together, so the display is created and
    // then sized to 40. The text "40" is converted on the way in.
    image->beginChanges();
    image->setProperty(u"resourceLink", Value(u"standin.art.StarIcon"));
    image->setProperty(u"width", Value(u"40"));
    image->commitChanges();
    EXPECT_EQ(image->getProperty(u"display").as<CustomBitmap>()->width(), 40);
    auto cls = com::jostrel::utils::ClassUtils::getDefinition(u"com.jostrel.ui.image.Image");
    EXPECT_EQ(cls->getProperty(u"P_reourceLink").toString(), u"resourceLink");
    EXPECT_EQ(cls->getProperty(u"BITMAP_IMAGE").toInt32(), 1);
}

}  // namespace
