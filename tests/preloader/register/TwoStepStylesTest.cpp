// The style set "mainloadingii" of the two-step screen: its document, registration once per run,
// the size rule of its bitmaps and the name label and icon rectangles of each lineage-B edition.
#include <gtest/gtest.h>

#include "RegisterUIConfig.h"
#include "com/jostrel/ui/ComponentFactory.h"
#include "com/jostrel/ui/ComponentModel.h"
#include "com/jostrel/ui/controls/IconButton.h"
#include "com/jostrel/ui/text/FilterFrameText.h"
#include "edition/Editions.h"
#include "flash/core/Utf8.h"
#include "flash/filters/GlowFilter.h"
#include "flash/xml/XML.h"
#include "flash/xml/XMLList.h"
#include "preloader/register/CreationFixture.h"

using com::jostrel::ui::ComponentFactory;
using com::jostrel::ui::controls::IconButton;
using creation_test::CreationFixture;
using edition::EditionId;
using flash::display::DisplayObject;

namespace {

// Bitmap styles and component styles sit under different prefixes; the helpers below add them, so
// the tests name only the last part of a style.
const std::u16string kArt = u"asset.mainloadingii.register.";
const std::u16string kStep = u"mainloadingii.register.";

// The cast gives null when the factory returns something that is not a display object. Callers
// dereference the result unchecked, so a missing style stops the test run instead of failing one
// expectation.
std::shared_ptr<DisplayObject> bitmap(const std::u16string& name) {
    return std::dynamic_pointer_cast<DisplayObject>(ComponentFactory::Instance()->creatBitmap(kArt + name));
}

// Takes the part of the style name after kStep, dots included, as in "ChooseView.ConfirmBtn".
std::shared_ptr<IconButton> button(const std::u16string& style) {
    return std::dynamic_pointer_cast<IconButton>(ComponentFactory::Instance()->creatComponentByStylename(kStep + style));
}

// The defaulted comparison is exact, with no tolerance for doubles. That works here because the
// expected values are whole numbers or halves, which a double holds exactly.
struct Box {
    double x, y, width, height;
    bool operator==(const Box&) const = default;
};

// Position is relative to the parent, so for a button's icon it is the place inside the button,
// not on the stage.
Box boxOf(const DisplayObject& d) {
    return {d.x(), d.y(), d.width(), d.height()};
}

}  // namespace

// Pins the shape of the document as well as its registration: the four groups in order, then the
// number of entries of each kind.
TEST(TwoStepStyles, TheDocumentHoldsItsEntriesAndRegistersOnce) {
    CreationFixture f(EditionId::PortugueseB);
    const auto xml = RegisterUIConfig().getXML();
    EXPECT_EQ(xml->attribute(u"name"), u"mainloadingii");
    std::vector<std::u16string> groups;
    const auto children = xml->elements();
    for (const auto& g : *children) groups.push_back(g->name());
    EXPECT_EQ(groups, (std::vector<std::u16string>{u"sets", u"bitmaps", u"customDisplay", u"components"}));
    // Descendants are counted at any depth, so an entry added to or removed from the document
    // needs its number changed here.
    EXPECT_EQ(xml->descendants(u"set")->length(), 8);
    EXPECT_EQ(xml->descendants(u"bitmapData")->length(), 20);
    EXPECT_EQ(xml->descendants(u"custom")->length(), 15);
    EXPECT_EQ(xml->descendants(u"component")->length(), 6);
    f.loadArt();
    f.registerStyles();
    const auto model = ComponentFactory::Instance()->model();
    // Fetched before the second registration, so that a set built anew would compare unequal to
    // it.
    const auto glow = model->getSet(u"core.normal_f");
    f.registerStyles();  // a second document of the name changes nothing
    EXPECT_EQ(model->getSet(u"core.normal_f"), glow);
    EXPECT_TRUE(f.uncaught.empty());
}

TEST(TwoStepStyles, SizedBitmapsTakeTheirWidthAndKeepTheArtsHeight) {
    struct Case {
        EditionId id;
        Box nameLabel;  // the art is 100 x 30
    };
    // The widths go both ways from the art's 100: stretched to 120 and 155, squeezed to 83. The
    // height stays at 30 in all three.
    for (const Case& c : {Case{EditionId::PortugueseB, {115, 39, 120, 30}}, Case{EditionId::EnglishB, {80, 39, 155, 30}},
                          Case{EditionId::EnglishB2, {145, 39, 83, 30}}}) {
        // The edition is a constructor argument of the fixture, so each case builds its own and
        // loads art and styles again.
        CreationFixture f(c.id);
        f.loadArt();
        f.registerStyles();
        const std::string code = flash::toUtf8(edition::Editions::get(c.id).code);
        EXPECT_EQ(boxOf(*bitmap(u"RoleNameBack")), c.nameLabel) << code;
        const auto back = bitmap(u"ChooseBack");
        EXPECT_EQ(back->width(), 658) << code;
        EXPECT_EQ(back->height(), 300) << code;  // the art's, not the entry's 260
        for (int k = 1; k <= 3; ++k) {
            // The digit is made from its character code: k = 2 gives '0' + 2, the style
            // "JobIcon_2".
            const auto icon = bitmap(u"JobIcon_" + std::u16string(1, char16_t(u'0' + k)));
            EXPECT_EQ(icon->width(), 217) << code;
            EXPECT_EQ(icon->height(), 44) << code;
        }
        // The field frame's art registers as a bitmap too, but the frame is the nine-slice component.
        const auto frame = std::dynamic_pointer_cast<DisplayObject>(ComponentFactory::Instance()->creatComponentByStylename(kStep + u"InputBack"));
        EXPECT_EQ(frame->width(), 248) << code;
        EXPECT_EQ(frame->height(), 53) << code;
    }
}

TEST(TwoStepStyles, TheButtonsIconsByEdition) {
    struct Case {
        EditionId id;
        Box enter, confirm, back;  // where each label stands in its button, and its size
    };
    // B-pt centres each label on its button at the art's size; the English editions place and
    // scale it into its rectangle (B-en2 with B-pt's rectangles).
    const Box centredEnter{(221 - 140) / 2.0, (67 - 32) / 2.0, 140, 32};
    // Dividing by 2.0 keeps the half pixel: (221 - 90) / 2.0 is 65.5 and (67 - 30) / 2.0 is 18.5.
    // Integer division would give 65 and 18 and the exact comparison would fail.
    const Box centredConfirm{(221 - 90) / 2.0, (67 - 30) / 2.0, 90, 30};
    const Box centredBack{(40 - 34) / 2.0, (40 - 14) / 2.0, 34, 14};
    for (const Case& c : {Case{EditionId::PortugueseB, centredEnter, centredConfirm, centredBack},
                          Case{EditionId::EnglishB, {20, 17, 190, 36}, {42, 17, 145, 32}, {-1, 31, 40, 15}},
                          Case{EditionId::EnglishB2, {45, 17, 128, 35}, {72, 17, 77, 35}, {4, 31, 34, 17}}}) {
        CreationFixture f(c.id);
        f.loadArt();
        f.registerStyles();
        const std::string code = flash::toUtf8(edition::Editions::get(c.id).code);
        const auto enter = button(u"EnterBtn");
        EXPECT_EQ(enter->width(), 221) << code;
        EXPECT_EQ(enter->height(), 67) << code;
        EXPECT_EQ(boxOf(*enter->icon()), c.enter) << code;
        EXPECT_EQ(boxOf(*button(u"ChooseView.ConfirmBtn")->icon()), c.confirm) << code;
        // In B-en the label starts at -1 and is 40 wide, so it covers -1 to 39 while the
        // background covers 0 to 40; together they span 41. The size check therefore reads the
        // background alone.
        const auto back = button(u"BackBtn");
        EXPECT_EQ(back->backgound()->width(), 40) << code;  // B-en's label reaches a pixel past it
        EXPECT_EQ(back->backgound()->height(), 40) << code;
        EXPECT_EQ(boxOf(*back->icon()), c.back) << code;
    }
}

TEST(TwoStepStyles, TheNameFieldRefusesTheSpaceAndShowsItsOutline) {
    CreationFixture f(EditionId::EnglishB);
    f.loadArt();
    f.registerStyles();
    auto field = std::dynamic_pointer_cast<com::jostrel::ui::text::FilterFrameText>(
        ComponentFactory::Instance()->creatComponentByStylename(kStep + u"InputTxt"));
    // The field has to be on the stage for the tap to find it, and the tap comes before the typing
    // so that the keys go to this field.
    f.stage->addChild(field);
    f.tapOn(field);
    f.input->type(u"a b\u00e7!");
    // Only the space is dropped; the accented letter and the exclamation mark stay, so the field's
    // filter is not limited to plain letters.
    EXPECT_EQ(field->text(), u"ab\u00e7!");
    // Asserted rather than expected, because the next line reads element 0.
    ASSERT_EQ(field->activeFilters().size(), 1u);
    EXPECT_NE(dynamic_cast<const flash::filters::GlowFilter*>(field->activeFilters()[0].get()), nullptr);
}
