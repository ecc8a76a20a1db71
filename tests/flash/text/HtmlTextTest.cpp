/*
 * Feeds damaged and unusual markup to HtmlText::parse, which must return sensible text and formats
 * instead of failing, and then checks deep nesting and relative font sizes.
 */
#include <gtest/gtest.h>

#include "flash/text/HtmlText.h"

using namespace flash::text;

TEST(HtmlText, BrokenMarkupNeverFailsAndKeepsWhatMakesSense) {
    const CharFormat base;
    struct Case {
        std::u16string html;
        std::u16string text;
    };
    for (const auto& c : std::vector<Case>{
             {u"plain", u"plain"},
             {u"a<b>b", u"ab"},                   // unclosed tags run to the end
             {u"a</i>b", u"ab"},                  // stray closing tags are ignored
             {u"a<unknown x=1>b</unknown>", u"ab"},
             {u"a <font", u"a "},                 // an unfinished tag ends the text
             {u"&#65;&#x42;&bogus;&#xZZ;", u"AB&bogus;&#xZZ;"},
             {u"&#1114112;", u"\uFFFD"},          // beyond Unicode
             {u"<p>one</p><p>two</p>", u"one\rtwo"},
             {u"<font size='+4'>x</font>", u"x"},
             {u"<!-- note -->y", u"y"},
         }) {
        EXPECT_EQ(HtmlText::parse(c.html, base).text, c.text);
    }
    std::u16string deep;
    // 20000 tags are left open around one letter. A parser that recursed for each level could
    // exhaust the stack, and both styles must still reach the letter.
    for (int i = 0; i < 10000; ++i) deep += u"<b><i>";
    deep += u"z";
    const StyledText s = HtmlText::parse(deep, base);
    ASSERT_EQ(s.text, u"z");
    EXPECT_TRUE(s.formats[0].bold && s.formats[0].italic);
    // A signed size is added to the base format's size: 12 + 4 = 16.
    EXPECT_EQ(HtmlText::parse(u"<font size='+4'>x</font>", base).formats[0].size, 16);
}
