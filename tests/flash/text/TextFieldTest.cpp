/*
 * Exercises text fields from font measurement through layout, formats and HTML to typed and pasted
 * input. Expected sizes are mostly computed from the font's own units, so the tests need the
 * DejaVu fonts installed. Input tests create a Player first, put the field on the current stage,
 * give it focus and then drive it with InputDriver, counting the events that come out.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "flash/core/ClassInfo.h"
#include "flash/core/NativeLibrary.h"
#include "flash/core/Player.h"
#include "flash/display/Stage.h"
#include "flash/events/TextEvent.h"
#include "flash/text/FontLibrary.h"
#include "flash/text/TextField.h"
#include "flash/ui/InputDriver.h"

using namespace flash;
using namespace flash::text;

namespace {

std::shared_ptr<TextFormat> format(const std::u16string& font, double size) {
    auto f = create<TextFormat>();
    f->font = font;
    f->size = size;
    return f;
}

// The default format is set before the text, because new text takes its format from the default in
// force at that moment.
std::shared_ptr<TextField> field(const std::u16string& text, const std::u16string& font = u"DejaVu Sans",
                                 double size = 12) {
    auto tf = create<TextField>();
    tf->setDefaultTextFormat(format(font, size));
    tf->setText(text);
    return tf;
}

}  // namespace

TEST(TextMetrics, DejaVuSansMeasuresFromItsFontUnits) {
    const FontFace* face = FontLibrary::instance().face(u"DejaVu Sans", false, false);
    ASSERT_NE(face, nullptr) << "fonts-dejavu-core must be installed";
    EXPECT_EQ(face->unitsPerEm, 2048);
    auto tf = field(u"Hello");
    // One line: ascent plus descent of DejaVu Sans at 12 pixels.
    EXPECT_DOUBLE_EQ(tf->textHeight(), (face->ascender + face->descender) * 12 / 2048);
    // Font units scale by size over units per em. The descender counts as a positive number, so
    // both are added: about 2384 units * 12 / 2048 = 13.97.
    EXPECT_NEAR(tf->textHeight(), 13.97, 0.01);
    double sum = 0;
    // The width is the plain sum of the glyph advances, with no kerning between letters.
    for (char16_t c : std::u16string(u"Hello")) sum += face->glyph(c, 12).second;
    EXPECT_DOUBLE_EQ(tf->textWidth(), sum);
    // Twice the size, twice the width: no hinting bends the numbers.
    EXPECT_DOUBLE_EQ(field(u"Hello", u"DejaVu Sans", 24)->textWidth(), 2 * sum);
    auto bold = field(u"Hello");
    auto f = create<TextFormat>();
    // Only bold is set. Unset fields leave the text's font and size alone, so the greater width
    // comes from the bold face.
    f->bold = true;
    bold->setTextFormat(f);
    EXPECT_GT(bold->textWidth(), sum);
}

TEST(TextMetrics, AnUnknownFontFallsBackToDejaVuSans) {
    EXPECT_DOUBLE_EQ(field(u"Olá, mundo", u"Tahoma")->textWidth(), field(u"Olá, mundo")->textWidth());
    // The serif face must measure differently, which shows that the equality above is a fallback
    // and not a font name that is ignored.
    EXPECT_NE(field(u"Olá, mundo", u"DejaVu Serif")->textWidth(), field(u"Olá, mundo")->textWidth());
    const FontFace* mono = FontLibrary::instance().face(u"_typewriter", true, false);
    ASSERT_NE(mono, nullptr);
    EXPECT_TRUE(mono->file.ends_with("/DejaVuSansMono-Bold.ttf")) << mono->file;
}

TEST(TextField, LineBreaksWrapAndCharacterPositions) {
    auto tf = field(u"one\ntwo\r\nthree");
    // The pair \r\n becomes one \r, so the breaks sit at index 3 and 7 and the second line starts
    // at index 4.
    EXPECT_EQ(tf->text(), u"one\rtwo\rthree");
    EXPECT_EQ(tf->numLines(), 3);
    EXPECT_EQ(tf->getLineIndexOfChar(3), 0);  // the break belongs to the line it ends
    EXPECT_EQ(tf->getLineIndexOfChar(4), 1);
    EXPECT_EQ(tf->getLineText(1), u"two\r");
    auto first = tf->getCharBoundaries(0), second = tf->getCharBoundaries(1);
    ASSERT_TRUE(first && second);
    EXPECT_DOUBLE_EQ(first->x, 2);  // the gutter
    EXPECT_DOUBLE_EQ(first->y, 2);
    EXPECT_DOUBLE_EQ(second->x, first->x + first->width);
    auto lineTwo = tf->getCharBoundaries(4);
    EXPECT_DOUBLE_EQ(lineTwo->y, 2 + tf->getLineMetrics(0)->height);
    EXPECT_EQ(tf->getCharIndexAtPoint(second->x + 1, second->y + 1), 1);
    EXPECT_EQ(tf->getCharIndexAtPoint(lineTwo->x + 1, lineTwo->y + 1), 4);
    // The point is above the 2-pixel gutter and right of the text, so no character is hit.
    EXPECT_EQ(tf->getCharIndexAtPoint(99, 1), -1);
    EXPECT_EQ(tf->getCharBoundaries(99), nullptr);
    EXPECT_THROW(tf->getLineMetrics(3), RangeError);

    auto wrapped = field(u"alpha beta gamma delta");
    wrapped->setWidth(50);
    EXPECT_EQ(wrapped->numLines(), 1);
    wrapped->setWordWrap(true);
    EXPECT_GT(wrapped->numLines(), 1);
    // The box is 50 wide and loses a gutter of 2 on each side, leaving 46 for text.
    for (int32_t l = 0; l < wrapped->numLines(); ++l) EXPECT_LE(wrapped->getLineMetrics(l)->width, 46);
    EXPECT_EQ(wrapped->getLineText(0), u"alpha ");  // breaks after the blank
}

TEST(TextField, AutoSizeFitsTheTextAndKeepsItsAnchor) {
    auto tf = field(u"Hi");
    tf->setX(100);
    const double w = tf->textWidth();
    tf->setAutoSize(u"right");
    // The fitted box is the text width rounded up plus both gutters, 2 + 2.
    EXPECT_DOUBLE_EQ(tf->width(), std::ceil(w) + 4);
    EXPECT_DOUBLE_EQ(tf->x() + tf->width(), 200);  // the right edge of the 100-wide box stays
    tf->setText(u"Hi there");
    EXPECT_DOUBLE_EQ(tf->x() + tf->width(), 200);
    EXPECT_DOUBLE_EQ(tf->height(), std::ceil(tf->textHeight()) + 4);
    tf->setAutoSize(u"none");
    tf->setWidth(300);
    EXPECT_DOUBLE_EQ(tf->width(), 300);
    EXPECT_DOUBLE_EQ(tf->scaleX(), 1);  // a text field's box resizes, it does not scale
    EXPECT_THROW(tf->setAutoSize(u"grow"), ArgumentError);
}

TEST(TextField, HtmlTextReadsTheBasicTags) {
    auto tf = field(u"");
    tf->setHtmlText(u"<p align='center'><b>Big</b> <font color=\"#FF0000\" size=\"20\">red</font></p>"
                    u"<p>x &amp; y&lt;<br>z</p>");
    // A second paragraph and a br each add one \r. The indices used below follow from this text:
    // "Big" is 0 to 3, "red" is 4 to 7 and the second paragraph starts at 8, with range ends
    // exclusive.
    EXPECT_EQ(tf->text(), u"Big red\rx & y<\rz");
    auto big = tf->getTextFormat(0, 3);
    EXPECT_EQ(big->bold, true);
    EXPECT_EQ(big->align, u"center");
    auto red = tf->getTextFormat(4, 7);
    EXPECT_EQ(red->color, 0xFF0000u);
    EXPECT_EQ(red->size, 20);
    EXPECT_EQ(red->bold, false);
    auto mixed = tf->getTextFormat(0, 7);
    EXPECT_FALSE(mixed->bold.has_value());  // differs over the range: null
    EXPECT_EQ(mixed->font, u"DejaVu Sans");
    // The centring belongs to the first paragraph and must not leak into the next one.
    EXPECT_EQ(tf->getTextFormat(8, 9)->align, u"left");
    // Written back, the markup reads in again as the same text and formats.
    auto copy = field(u"");
    copy->setHtmlText(tf->htmlText());
    EXPECT_EQ(copy->text(), tf->text());
    EXPECT_EQ(copy->getTextFormat(4, 7)->color, 0xFF0000u);
    EXPECT_EQ(copy->getTextFormat(0, 3)->align, u"center");
}

TEST(TextField, SetTextFormatAppliesToRangesAndNewTextTakesTheDefault) {
    auto tf = field(u"abcdef");
    auto red = create<TextFormat>();
    red->color = 0xFF0000;
    tf->setTextFormat(red, 2);  // one character
    EXPECT_EQ(tf->getTextFormat(2, 3)->color, 0xFF0000u);
    EXPECT_EQ(tf->getTextFormat(3, 4)->color, 0u);
    // Colours the whole text, so the black of the replacement text below can only come from the
    // default format.
    tf->setTextFormat(red, 0, 6);
    tf->setText(u"new");
    EXPECT_EQ(tf->getTextFormat()->color, 0u);
    // The text is now three characters long, so an end of 9 is out of range.
    EXPECT_THROW(tf->setTextFormat(red, 2, 9), RangeError);
    tf->setTextColor(0x00FF00);
    EXPECT_EQ(tf->textColor(), 0x00FF00u);
}

TEST(TextField, TypingRespectsRestrictMaxCharsAndCancelledInput) {
    Player player;
    auto stage = display::Stage::current();
    auto tf = field(u"");
    tf->setType(u"input");
    // A leading ^ allows everything except what follows it, here the blank.
    tf->setRestrict(Value(u"^ "));
    tf->setMaxChars(6);
    stage->addChild(tf);
    std::vector<std::u16string> inputs;
    int changes = 0;
    tf->addEventListener(events::TextEvent::TEXT_INPUT, [&](events::Event& e) {
        const auto& text = static_cast<events::TextEvent&>(e).text();
        inputs.push_back(text);
        if (text == u"x") e.preventDefault();
    });
    tf->addEventListener(events::Event::CHANGE, [&](events::Event&) { ++changes; });
    ui::InputDriver input;
    // The field lies at the stage origin, so a tap at 5, 5 hits it and gives it the focus that
    // typing needs.
    input.tap(5, 5);
    EXPECT_EQ(stage->focus(), tf);
    input.type(u"ab cxdefgh");
    EXPECT_EQ(tf->text(), u"abcdef");  // no blank, the cancelled "x" left out, six at most
    EXPECT_EQ(changes, 6);
    // The seven are a, b, c, x, d, e and f. The blank is refused before the event, g and h come
    // when the field is full, and the cancelled x raises an input event but no change.
    EXPECT_EQ(inputs.size(), 7u);
    // Traced from "abcdef": backspace leaves "abcde" with the caret at 5, two left arrows move it
    // to 3, and Z goes in there, which puts the caret at 4.
    input.key(8);  // backspace
    input.key(37);
    input.key(37);
    input.type(u"Z");
    EXPECT_EQ(tf->text(), u"abcZde");
    EXPECT_EQ(tf->caretIndex(), 4);
    tf->setSelection(0, 2);
    // The selected "ab" is removed before Q goes in, so the insert works although the field
    // already held its six characters.
    input.type(u"Q");
    EXPECT_EQ(tf->text(), u"QcZde");

    struct Case {
        const char16_t* restrict;
        char16_t c;
        bool allowed;
    };
    auto probe = field(u"");
    probe->setType(u"input");
    stage->addChild(probe);
    stage->setFocus(probe);
    // Ranges are case-sensitive, a ^ after a range takes characters out of it again, and a
    // backslash makes the hyphen a plain character instead of a range sign.
    for (const auto& c : std::vector<Case>{{u"a-z", u'q', true}, {u"a-z", u'Q', false}, {u"a-z^m", u'm', false},
                                           {u"0-9\\-", u'-', true}, {u"", u'a', false}}) {
        probe->setText(u"");
        probe->setRestrict(Value(c.restrict));
        input.type(std::u16string(1, c.c));
        EXPECT_EQ(probe->text().size() == 1, c.allowed) << static_cast<char>(c.c);
    }
    auto display = field(u"fixed");
    stage->addChild(display);
    stage->setFocus(display);
    input.type(u"q");
    EXPECT_EQ(display->text(), u"fixed");  // a dynamic field takes no typing
}

TEST(TextField, APasteObeysRestrictAndMaxCharsWithOneInputAndOneChange) {
    Player player;
    auto stage = display::Stage::current();
    auto tf = field(u"abcd");
    tf->setType(u"input");
    tf->setRestrict(Value(u"^ "));
    stage->addChild(tf);
    stage->setFocus(tf);
    std::vector<std::u16string> inputs;
    int changes = 0;
    tf->addEventListener(events::TextEvent::TEXT_INPUT,
                         [&](events::Event& e) { inputs.push_back(static_cast<events::TextEvent&>(e).text()); });
    tf->addEventListener(events::Event::CHANGE, [&](events::Event&) { ++changes; });
    ui::InputDriver input;

    tf->setSelection(1, 3);
    // The paste replaces "bc". Its blank and line break are dropped first, so "xyz" goes in at 1
    // and the caret ends at 1 + 3 = 4.
    input.paste(u"x y\r\nz");
    EXPECT_EQ(tf->text(), u"axyzd");  // the selection replaced; no blank, no line break in one line
    EXPECT_EQ(tf->caretIndex(), 4);
    EXPECT_EQ(changes, 1);
    ASSERT_EQ(inputs.size(), 1u);
    EXPECT_EQ(inputs[0], u"xyz");

    tf->setMaxChars(7);
    tf->setSelection(5, 5);
    // Five of the seven places are taken, so only the first two characters fit and the rest is cut
    // off.
    input.paste(u"123");
    EXPECT_EQ(tf->text(), u"axyzd12");
    input.paste(u"   ");  // nothing allowed: no event at all
    input.paste(u"9");    // no room
    // One change for each paste that altered the text. The two that added nothing raise none.
    EXPECT_EQ(changes, 2);

    // A limit of 0 means no limit. With multiline on, the breaks in a paste are kept, and \n and
    // \r\n both turn into one \r.
    tf->setMaxChars(0);
    tf->setMultiline(true);
    tf->setText(u"");
    input.paste(u"a\nb\r\nc");
    EXPECT_EQ(tf->text(), u"a\rb\rc");

    auto display = field(u"fixed");
    stage->addChild(display);
    stage->setFocus(display);
    input.paste(u"q");
    EXPECT_EQ(display->text(), u"fixed");
}

TEST(TextFormat, ConstructedByNameWithTheRuntimesArgumentOrder) {
    auto cls = NativeLibrary::named(NativeLibrary::RUNTIME).find(u"flash.text.TextFormat");
    ASSERT_TRUE(cls);
    // Arguments go by position: font, size, colour, bold, italic, underline, url, target, align. A
    // null leaves its field unset, which a script reads back as null.
    const Value args[] = {Value(u"DejaVu Sans"), Value(14), Value(0xFFCC00u), Value(true), Value(null),
                          Value(null), Value(null), Value(null), Value(u"right")};
    auto f = std::dynamic_pointer_cast<TextFormat>(cls->construct(args));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->size, 14);
    EXPECT_EQ(f->color, 0xFFCC00u);
    EXPECT_EQ(f->bold, true);
    EXPECT_FALSE(f->italic.has_value());
    EXPECT_EQ(f->align, u"right");
    EXPECT_TRUE(f->getProperty(u"italic").isNull());
    f->setProperty(u"italic", Value(true));
    EXPECT_EQ(f->italic, true);
}
