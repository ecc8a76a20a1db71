// The style set "mainloadingii" of the one-page creation screen: its document, what registration
// builds of it, once per run, and the controls it makes in each lineage-A edition.
#include "RegisterUIConfig.h"

#include <gtest/gtest.h>

#include "com/jostrel/ui/ComponentFactory.h"
#include "com/jostrel/ui/ComponentModel.h"
#include "com/jostrel/ui/controls/BaseButton.h"
#include "com/jostrel/ui/controls/IconButton.h"
#include "com/jostrel/ui/text/FilterFrameText.h"
#include "edition/Editions.h"
#include "flash/core/Array.h"
#include "flash/core/Error.h"
#include "flash/core/Utf8.h"
#include "flash/filters/ColorMatrixFilter.h"
#include "flash/filters/GlowFilter.h"
#include "flash/text/TextFormat.h"
#include "flash/xml/XML.h"
#include "flash/xml/XMLList.h"
#include "preloader/register/CreationFixture.h"

using com::jostrel::ui::ComponentFactory;
using com::jostrel::ui::controls::BaseButton;
using com::jostrel::ui::text::FilterFrameText;
using creation_test::CreationFixture;
using edition::EditionId;

namespace {

// Prefix of the style names that made() looks up; tests pass just the last part.
const std::u16string kChoose = u"mainloadingii.register.ChooseView.";

// Makes a new control from a registered style. The result is null if the style's class is not a T,
// so callers assert it before use; a style whose class does not exist throws from the factory
// before the cast is reached.
template <class T>
std::shared_ptr<T> made(const std::u16string& style) {
    return std::dynamic_pointer_cast<T>(ComponentFactory::Instance()->creatComponentByStylename(kChoose + style));
}

// The filters of one visual frame (1 to 4) of a button.
std::shared_ptr<flash::Array> frameFilters(const BaseButton& button, uint32_t frame) {
    // Frames count from 1 and the array from 0, so frame 4 reads entry 3. Frame 0 must not be
    // passed: the unsigned subtraction would wrap to 4294967295.
    return button.frameFilter()->get(frame - 1).as<flash::Array>();
}

}  // namespace

TEST(RegisterUIConfig, TheDocumentHoldsItsFourGroupsInOrderAndNoParentsOrTips) {
    CreationFixture f;
    const auto xml = RegisterUIConfig().getXML();
    EXPECT_EQ(xml->name(), u"style");
    EXPECT_EQ(xml->attribute(u"name"), u"mainloadingii");
    std::vector<std::u16string> groups;
    const auto children = xml->elements();
    // Names are collected in document order, so the comparison below fails on a swapped group as
    // well as on a missing one.
    for (const auto& g : *children) groups.push_back(g->name());
    EXPECT_EQ(groups, (std::vector<std::u16string>{u"sets", u"bitmaps", u"customDisplay", u"components"}));
    EXPECT_EQ(xml->descendants(u"set")->length(), 11);
    EXPECT_EQ(xml->descendants(u"bitmapData")->length(), 13);
    EXPECT_EQ(xml->descendants(u"custom")->length(), 8);
    EXPECT_EQ(xml->descendants(u"component")->length(), 8);
    EXPECT_EQ(xml->descendants(u"tips")->length(), 0);
    int placed = 0;
    // Without a name, descendants() yields elements of every kind and depth, the group elements
    // included.
    const auto all = xml->descendants();
    for (const auto& entry : *all) {
        // Checked before the skip below, so sets and groups are held to it too.
        EXPECT_FALSE(entry->hasAttribute(u"parentStyle")) << flash::toUtf8(entry->attribute(u"stylename"));
        // Sets and the four group elements have no position of their own, so they are left out of
        // the count.
        if (entry->name() == u"set" || entry->name() == u"sets" || entry->name() == u"bitmaps" ||
            entry->name() == u"customDisplay" || entry->name() == u"components")
            continue;
        const bool tipText = entry->attribute(u"stylename") == kChoose + u"commonTipText";
        // Every remaining entry must carry both x and y, except the common tip text, which must
        // lack at least one of them.
        EXPECT_EQ(entry->hasAttribute(u"x") && entry->hasAttribute(u"y"), !tipText) << flash::toUtf8(entry->attribute(u"stylename"));
        placed += !tipText;
    }
    // 13 bitmaps, 8 customs and 8 components make 29 entries; less the tip text, 28 are placed.
    EXPECT_EQ(placed, 28);
    // Each call builds a new document.
    EXPECT_NE(RegisterUIConfig().getXML(), xml);
}

TEST(RegisterUIConfig, RegistrationBuildsTheSetsOnceAndASecondDocumentOfTheNameChangesNothing) {
    CreationFixture f;
    f.loadArt();
    f.registerStyles();
    const auto model = ComponentFactory::Instance()->model();
    // The pointer is kept so that the check after the second setup can tell the same filter object
    // from an equal new one.
    auto light = std::dynamic_pointer_cast<flash::filters::ColorMatrixFilter>(model->getSet(u"core.LightFilter"));
    ASSERT_TRUE(light);
    // Four rows of five, for red, green, blue and alpha, the fifth value being an offset. Each
    // colour channel keeps its value and gains 25, so 100 becomes 125, while alpha is untouched.
    EXPECT_EQ(light->matrix(), (flash::filters::ColorMatrixFilter::Values{1, 0, 0, 0, 25, 0, 1, 0, 0, 25, 0, 0, 1, 0, 25, 0, 0, 0, 1, 0}));
    auto gray = std::dynamic_pointer_cast<flash::filters::ColorMatrixFilter>(model->getSet(u"core.GrayFilter"));
    ASSERT_TRUE(gray);
    EXPECT_EQ(gray->matrix()[0], 0.3);
    // Index 18 is row 3, column 3 counted from 0 (3 * 5 + 3), alpha's share of itself: greying
    // leaves the transparency as it was.
    EXPECT_EQ(gray->matrix()[18], 1);
    auto error = std::dynamic_pointer_cast<flash::text::TextFormat>(model->getSet(u"mainloadingii.register.renameFrameDescribeErrorTxt_t"));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->font, u"Arial");
    EXPECT_EQ(error->size, 12);
    EXPECT_EQ(error->color, 0xFF0000u);
    EXPECT_EQ(error->align, u"center");
    auto tip = std::dynamic_pointer_cast<flash::text::TextFormat>(model->getSet(u"mainloadingii.register.commonTipTF"));
    ASSERT_TRUE(tip);
    EXPECT_EQ(tip->letterSpacing, 1);
    EXPECT_EQ(tip->leading, 3);

    // A second document named "mainloadingii" is ignored whole: no duplicate error, no new values.
    auto again = RegisterUIConfig().getXML();
    const auto components = again->descendants(u"component");
    // The width is changed so that the second document would be noticed if any of its component
    // styles got through.
    for (const auto& entry : *components) entry->setAttribute(u"width", u"999");
    EXPECT_NO_THROW(ComponentFactory::Instance()->setup(again));
    EXPECT_EQ(model->getSet(u"core.LightFilter"), light);
    // 153 is the first document's width; 999 would mean that the second had replaced it.
    EXPECT_EQ(made<FilterFrameText>(u"ReNameTxt")->width(), 153);

    // Entries of a class that does not exist register, and fail only when made.
    EXPECT_TRUE(model->getComonentStyle(kChoose + u"PlayerBack"));
    // The lookup above succeeds for the same style, so the class name is resolved at creation and
    // not at registration. The type asked for plays no part, as the error comes before the cast.
    EXPECT_THROW(made<BaseButton>(u"PlayerBack"), flash::ReferenceError);
    EXPECT_THROW(made<BaseButton>(u"PlayerNew"), flash::ReferenceError);
}

TEST(RegisterUIConfig, TheDescriptionLineAndTheButtonsFollowTheirFrames) {
    CreationFixture f;
    f.loadArt();
    f.registerStyles();
    auto describe = made<FilterFrameText>(u"DescribeTxt");
    ASSERT_TRUE(describe);
    describe->setText(u"x");
    // Changing the frame swaps the default text format: frame 1 gives the red of the error line,
    // frame 2 a green.
    describe->setFrame(1);
    EXPECT_EQ(describe->defaultTextFormat()->color, 0xFF0000u);
    describe->setFrame(2);
    EXPECT_EQ(describe->defaultTextFormat()->color, 0x13B541u);
    EXPECT_FALSE(describe->mouseEnabled());

    auto dice = made<BaseButton>(u"ShaiziBtn");
    ASSERT_TRUE(dice);
    // The two buttons differ in their second frame: the dice gets a glow, the confirm button below
    // a colour matrix.
    auto glow = frameFilters(*dice, 2)->get(0).as<flash::filters::GlowFilter>();
    ASSERT_TRUE(glow);
    EXPECT_EQ(glow->color, 0x00A8ECu);
    EXPECT_EQ(glow->strength, 5);
    auto confirm = made<com::jostrel::ui::controls::IconButton>(u"ConfirmBtn");
    ASSERT_TRUE(confirm);
    auto bright = frameFilters(*confirm, 2)->get(0).as<flash::filters::ColorMatrixFilter>();
    ASSERT_TRUE(bright);
    // Index 4 is the offset of the red row, the same 25 that core.LightFilter adds.
    EXPECT_EQ(bright->matrix()[4], 25);
    EXPECT_EQ(frameFilters(*confirm, 4)->get(0), frameFilters(*dice, 4)->get(0));  // one shared grey
    EXPECT_TRUE(confirm->icon());
    EXPECT_EQ(confirm->width(), 180);  // the button takes its background's size
}

TEST(RegisterUIConfig, TheNameFieldAndDescriptionLineOfEachEdition) {
    struct Case {
        EditionId id;
        double field[4];     // x, y, width, height
        double describe[4];
    };
    // The Turkish and English fields start further left and are wider than the Portuguese one. The
    // English description line is wider too, 280 against 200, and starts 10 further left.
    for (const auto& c : std::vector<Case>{{EditionId::PortugueseA, {985, 590, 153, 25}, {913, 627, 200, 20}},
                                           {EditionId::TurkishA, {970, 595, 158, 25}, {913, 627, 200, 20}},
                                           {EditionId::EnglishA, {970, 592, 158, 30}, {903, 627, 280, 20}}}) {
        // A fixture for each edition, so that the styles registered below are those of c.id and
        // not of the case before.
        CreationFixture f(c.id);
        f.loadArt();
        f.registerStyles();
        auto name = made<FilterFrameText>(u"ReNameTxt");
        auto describe = made<FilterFrameText>(u"DescribeTxt");
        // The array is copied into a vector, with c.field + 4 as its end, so that all four numbers
        // are compared at once and a failure prints both sets.
        EXPECT_EQ((std::vector<double>{name->x(), name->y(), name->width(), name->height()}),
                  std::vector<double>(c.field, c.field + 4));
        EXPECT_EQ((std::vector<double>{describe->x(), describe->y(), describe->width(), describe->height()}),
                  std::vector<double>(c.describe, c.describe + 4));
        // The style's field refuses the blank and takes every other character.
        EXPECT_EQ(name->type(), u"input");
        f.stage->addChild(name);
        // Typed text goes to the object in focus, so the field is put on the stage and focused
        // before typing.
        f.stage->setFocus(name);
        // Six characters go in and five remain: only the blank is dropped, while the semicolon,
        // the accented letter and the Chinese character pass.
        f.input->type(u"a b;ç中");
        EXPECT_EQ(name->text(), u"ab;ç中");
    }
}
