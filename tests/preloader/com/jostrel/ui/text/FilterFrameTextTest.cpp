/*
 * Checks a text field that switches text format and filters by a numbered state, shortens text
 * that does not fit, and grows to show text that would be hidden. Fields come either from the
 * screen's factory, which numbers and registers them, or from fixedField() when a test needs exact
 * sizes. Setting a text applies the current state's look and then the fitting or growing rules, so
 * the order of setter calls decides what a test sees. The last test repeats a few of these steps
 * under six editions and compares the results with a table.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "com/jostrel/ui/text/FilterFrameText.h"
#include "flash/core/Array.h"
#include "flash/core/Error.h"
#include "flash/display/Sprite.h"
#include "flash/filters/GlowFilter.h"
#include "flash/text/TextFormat.h"
#include "preloader/com/jostrel/ui/ControlsScreen.h"

using com::jostrel::ui::text::FilterFrameText;
using controls_test::ControlsScreen;
using edition::EditionId;
using flash::Value;

namespace {

// The TextFormat arguments are font, size and colour, so big is recognised by its green. In
// Flash's restrict syntax a leading caret excludes what follows, so the name field accepts
// everything except spaces.
const char16_t* const kStyles =
    u"<style name='textTest'>"
    u"<sets><set stylename='core.normal_f' type='flash.filters.GlowFilter' args='0x000000'/>"
    u"<set stylename='big' type='flash.text.TextFormat' args='DejaVu Sans,20,0x00FF00'/></sets>"
    u"<components>"
    u"<component stylename='message' classname='com.jostrel.ui.text.FilterFrameText' textFormatStyle='text.error,text.normal' filterString='core.normal_f' autoSize='none' width='300'"
    u" height='22'/>"
    u"<component stylename='name' classname='com.jostrel.ui.text.FilterFrameText' type='input' restrict='^ '"
    u" selectable='true' textFormatStyle='text.input'/>"
    u"</components></style>";

const char16_t* const kLong = u"A message that is far too long for its field";

// A field that keeps the size it is given, in the normal look.
std::shared_ptr<FilterFrameText> fixedField(double width, double height = 22) {
    auto field = flash::create<FilterFrameText>();
    // Automatic sizing is turned off first; otherwise the field would follow its text and the
    // given width and height would not hold.
    field->setAutoSize(u"none");
    field->setWidth(width);
    field->setHeight(height);
    return field;
}

uint32_t colorOf(const FilterFrameText& field) {
    // A format without a colour reads as 0, which differs from every colour the tests expect, so
    // an absent colour cannot pass as a match.
    return field.getTextFormat()->color.value_or(0);
}

class FilterFrameTextTest : public ::testing::Test {
protected:
    void SetUp() override { screen.addStyles(kStyles); }
    ControlsScreen screen;
};

TEST_F(FilterFrameTextTest, TheFactoryNumbersItAndSetsAttributesOneByOne) {
    auto field = screen.make<FilterFrameText>(u"message");
    ASSERT_TRUE(field);
    EXPECT_GT(field->id(), 0);
    EXPECT_EQ(screen.factory->getComponentByID(field->id()), field);
    // The number of states comes from the two names in textFormatStyle; the filter string has just
    // one.
    EXPECT_EQ(field->totalFrame(), 2);
    EXPECT_EQ(field->idfilterString(), u"core.normal_f");
    EXPECT_EQ(field->width(), 300);
    EXPECT_EQ(field->filters().size(), 1u);
    EXPECT_FALSE(field->mouseEnabled());
    field->setText(u"Nome inválido");
    EXPECT_EQ(colorOf(*field), 0xFF7070u);  // state 1, the error look
    // Changing the state recolours the text already shown, not just text set later.
    field->setFrame(2);
    EXPECT_EQ(colorOf(*field), 0xDDE6F0u);
    field->setText(u"Tudo certo");
    EXPECT_EQ(colorOf(*field), 0xDDE6F0u);  // new text takes the current state's format

    auto name = screen.make<FilterFrameText>(u"name");
    EXPECT_EQ(name->type(), u"input");
    EXPECT_TRUE(name->mouseEnabled());
    name->setProperty(u"type", Value(u"dynamic"));
    EXPECT_TRUE(name->mouseEnabled());  // back to display-only leaves the pointer on

    // The number is read before dispose so that the lookup afterwards uses the one under which the
    // field was registered.
    const int32_t id = field->id();
    auto holder = flash::create<flash::display::Sprite>();
    holder->addChild(field);
    field->dispose();
    EXPECT_FALSE(field->parent());
    EXPECT_FALSE(screen.factory->getComponentByID(id));
    EXPECT_EQ(field->totalFrame(), 0);
    // A field that the factory did not make removes number 0, which no component bears: the
    // factory's own components stay registered.
    flash::create<FilterFrameText>()->dispose();
    EXPECT_EQ(screen.factory->getComponentByID(name->id()), name);
    EXPECT_FALSE(screen.factory->getComponentByID(0));
}

TEST_F(FilterFrameTextTest, ATextThatDoesNotFitEndsInDots) {
    auto field = fixedField(100);
    field->setIsAutoFitLength(true);
    field->setText(kLong);
    // Guards the next line: the sizes are unsigned, so with a text under three characters size() -
    // 3 would wrap around and substr would throw.
    ASSERT_GE(field->text().size(), 3u);
    EXPECT_EQ(field->text().substr(field->text().size() - 3), u"...");
    // Cut before the character at (width - 22, 5).
    auto probe = fixedField(100);
    // Calls the base class setter to bypass fitting and growing, so the probe shows the whole text
    // in a field of exactly the same width. With a margin of 22, the cut falls before the
    // character at x = 78.
    probe->TextField::setText(kLong);
    const int32_t cut = probe->getCharIndexAtPoint(100 - FilterFrameText::FIT_MARGIN, 5);
    ASSERT_GT(cut, 0);
    EXPECT_EQ(field->text(), std::u16string(kLong).substr(0, static_cast<size_t>(cut)) + u"...");

    // The width is below the margin, so the cut point lies at 20 - 22 = -2, outside the field. No
    // character is kept and the dots stand alone.
    auto narrow = fixedField(20);
    narrow->setIsAutoFitLength(true);
    narrow->setText(kLong);
    EXPECT_EQ(narrow->text(), u"...");

    // Fitting is off unless asked for, and the text then stays whole however long it is.
    auto off = fixedField(100);
    off->setText(kLong);
    EXPECT_EQ(off->text(), kLong);
}

TEST_F(FilterFrameTextTest, EachAxisGrowsOnceAndInputFieldsNever) {
    auto field = fixedField(40, 10);
    field->setText(u"Quite a long line of text");
    // The width is remembered after the first growth. The longer text that follows would need more
    // room, so an unchanged width shows that the growth happens once per field and not once per
    // text.
    const double grownWidth = field->width();
    EXPECT_DOUBLE_EQ(grownWidth, field->textWidth() + FilterFrameText::GROW_MARGIN);
    EXPECT_DOUBLE_EQ(field->height(), field->textHeight() + FilterFrameText::GROW_MARGIN);
    field->setText(u"An even longer line of text than the first one was");
    EXPECT_EQ(field->width(), grownWidth);

    auto input = fixedField(40, 10);
    input->setType(u"input");
    input->setText(u"Quite a long line of text");
    EXPECT_EQ(input->width(), 40);
    EXPECT_EQ(input->height(), 10);

    auto wrapped = fixedField(40, 10);
    // With word wrap the text breaks at the given width, so that axis is left alone and the height
    // alone grows to hold the extra lines.
    wrapped->setWordWrap(true);
    wrapped->setText(u"Quite a long line of text");
    EXPECT_EQ(wrapped->width(), 40);
    EXPECT_GT(wrapped->height(), 10);

    auto still = fixedField(40, 10);
    // Without auto display the field keeps its size even though the text does not fit.
    still->setAutoDisplay(false);
    still->setText(u"Quite a long line of text");
    EXPECT_EQ(still->width(), 40);
}

TEST_F(FilterFrameTextTest, StatesAndTheirLists) {
    auto field = screen.make<FilterFrameText>(u"message");
    field->setText(u"Olá");
    // Only two formats exist, so state 3 is stored as the current index while the text keeps the
    // look of state 1.
    field->setFrame(3);
    EXPECT_EQ(field->currentFrameIndex(), 3);
    // A state beyond the lists records the state only.
    EXPECT_EQ(colorOf(*field), 0xFF7070u);
    // New formats reset the state to 1 and show at once: the text turns from the error colour to
    // that of text.normal.
    field->setTextFormatStyle(u"text.normal,big");
    EXPECT_EQ(field->currentFrameIndex(), 1);
    EXPECT_EQ(colorOf(*field), 0xDDE6F0u);
    // Moves off state 1 again first, so that the reset made by the filter string can be seen.
    field->setFrame(3);
    field->setFilterString(u"null,core.normal_f");
    EXPECT_EQ(field->currentFrameIndex(), 1);
    EXPECT_TRUE(field->filters().empty());

    // New lists show only at the next state or text.
    auto glow = flash::create<flash::filters::GlowFilter>();
    field->setFrameFilters(flash::Array::of({Value(flash::Array::of({Value(glow)}))}));
    EXPECT_TRUE(field->filters().empty());
    // The field is already in state 1, yet setting it again applies the new list. Setting a state
    // must therefore not return early when the number is unchanged.
    field->setFrame(1);
    EXPECT_EQ(field->filters().size(), 1u);

    // A missing set keeps its place: "nothing" is state 2's format.
    field->setTextFormatStyle(u"big,no.such.set");
    // The unknown name still counts as a state. Were it dropped, the list would shrink to one and
    // later states would move down by one place.
    EXPECT_EQ(field->totalFrame(), 2);
    field->setFrame(2);
    EXPECT_EQ(colorOf(*field), 0x00FF00u);
}

TEST_F(FilterFrameTextTest, AStateWithoutAFormatLeavesLaterTextAsItWas) {
    auto field = flash::create<FilterFrameText>();
    // State 1's format is applied here, before there is any text. State 4 has none to replace it,
    // so text set later still comes out in the error colour.
    field->setTextFormatStyle(u"text.error,text.normal");
    field->setFrame(4);
    field->setText(u"later");
    EXPECT_EQ(field->currentFrameIndex(), 4);
    EXPECT_EQ(colorOf(*field), 0xFF7070u);
}

TEST_F(FilterFrameTextTest, FocusAndRemovalFromTheParent) {
    auto field = screen.make<FilterFrameText>(u"name");
    // The field has to be on the stage first, since the focus belongs to the stage and goes to
    // objects shown on it.
    screen.stage->addChild(field);
    field->setFocus();
    EXPECT_EQ(screen.stage->focus(), field);
    field->removeFromParent();
    EXPECT_FALSE(field->parent());
    screen.stage->addChild(field);
    const Value yes(true);
    // By name, the argument travels as a span of values. True asks for disposal as well, so the
    // field also leaves the factory's register; the plain call above merely took it off the stage.
    field->callProperty(u"removeFromParent", std::span(&yes, 1));
    EXPECT_FALSE(screen.factory->getComponentByID(field->id()));
}

// What the three copies of the field do where they differ.
TEST(FilterFrameTextEditions, SameTextMissingTextAndTheFitTest) {
    struct Case {
        // The three flags separate the copies: the first three editions share one set of answers,
        // the last two another, and PortugueseB stands between them.
        EditionId id;
        bool sameTextShowsAgain;
        bool nullFails;
        bool tightFitCut;
    };
    for (const auto& c : std::vector<Case>{{EditionId::PortugueseA, false, false, false},
                                           {EditionId::TurkishA, false, false, false},
                                           {EditionId::EnglishA, false, false, false},
                                           {EditionId::PortugueseB, true, false, true},
                                           {EditionId::EnglishB, true, true, true},
                                           {EditionId::EnglishB2, true, true, true}}) {
        // Constructed before any field in the loop, so that the fields run under the edition being
        // tested. Each pass gets its own screen and styles.
        ControlsScreen screen(edition::Editions::get(c.id));
        screen.addStyles(kStyles);
        auto field = fixedField(300);
        field->setText(u"same");
        // New filters do not show by themselves, so they serve as a marker: they appear after the
        // repeated text only if setting an equal text applies the state again.
        field->setFrameFilters(flash::Array::of({Value(flash::Array::of({Value(flash::create<flash::filters::GlowFilter>())}))}));
        field->setText(u"same");
        EXPECT_EQ(field->filters().size(), c.sameTextShowsAgain ? 1u : 0u) << static_cast<int>(c.id);

        // The value goes in by name because a null cannot be passed through the typed setter. Some
        // copies refuse it and the others turn it into an empty text.
        if (c.nullFails) {
            EXPECT_THROW(field->setProperty(u"text", Value(flash::null)), flash::TypeError);
        } else {
            field->setProperty(u"text", Value(flash::null));
            EXPECT_EQ(field->text(), u"");
        }

        // Two pixels to spare: only the copies that add 3 to the measured width cut the text.
        auto probe = fixedField(300);
        probe->TextField::setText(u"Fits just so");
        // For a measured width W the field is W + 2 wide. A copy that compares W + 3 finds the
        // text too wide and cuts it; one that compares W leaves it whole.
        auto tight = fixedField(probe->textWidth() + 2);
        tight->setIsAutoFitLength(true);
        tight->setText(u"Fits just so");
        EXPECT_EQ(tight->text() != u"Fits just so", c.tightFitCut) << static_cast<int>(c.id);

        // In this edition the method cannot be found by name, so the call itself fails. In the
        // others it must go through even though the field has no parent.
        if (c.id == EditionId::PortugueseB)
            EXPECT_THROW(field->callProperty(u"removeFromParent"), flash::ReferenceError);
        else
            EXPECT_NO_THROW(field->callProperty(u"removeFromParent"));
    }
}

}  // namespace
