/*
 * Pins down how the String functions treat positions, pieces, case and white space, and how text
 * passes between UTF-16 and UTF-8. Positions and lengths count UTF-16 units, so a character beyond
 * U+FFFF counts as two. The tests are independent of each other and keep no state; most go through
 * a table and print the failing input.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "flash/core/CaseMapping.h"
#include "flash/core/String.h"
#include "flash/core/Utf8.h"

using flash::String;
using Texts = std::vector<std::u16string>;

namespace {
// Failure messages go to a stream of plain char, so UTF-16 text is turned into UTF-8 first.
std::string narrow(std::u16string_view s) {
    return flash::toUtf8(s);
}
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
}  // namespace

TEST(String, PositionsFollowTheRuntimeClamping) {
    const std::u16string s = u"hello";
    EXPECT_EQ(String::charAt(s, 1), u"e");
    // A fraction is cut off and NaN counts as 0. Outside the text, charAt gives empty text while
    // charCodeAt gives NaN, which has to be checked with isnan because NaN equals nothing, itself
    // included.
    EXPECT_EQ(String::charAt(s, 1.9), u"e");
    EXPECT_EQ(String::charAt(s, kNaN), u"h");
    EXPECT_EQ(String::charAt(s, 5), u"");
    EXPECT_EQ(String::charAt(s, -1), u"");
    EXPECT_EQ(String::charCodeAt(s, 0), 104);
    EXPECT_TRUE(std::isnan(String::charCodeAt(s, 5)));

    struct Find {
        std::u16string val;
        double start;
        int32_t first, last;  // indexOf and lastIndexOf from `start`
    };
    // In "hello" the l stands at 2 and 3; indexOf searches upward from start and lastIndexOf
    // downward. A start of -5 is taken as 0, so the downward search finds no l. A start of 99 is
    // taken as the length, 5, which is also where empty text is then found.
    for (const auto& c : std::vector<Find>{{u"l", 0, 2, -1},
                                           {u"l", 3, 3, 3},
                                           {u"l", 2, 2, 2},
                                           {u"l", -5, 2, -1},
                                           {u"l", 99, -1, 3},
                                           {u"", 99, 5, 5},
                                           {u"", 2, 2, 2},
                                           {u"h", kNaN, 0, 0},
                                           {u"lo", String::MAX_INDEX, -1, 3},
                                           {u"z", 0, -1, -1}}) {
        EXPECT_EQ(String::indexOf(s, c.val, c.start), c.first) << narrow(c.val) << " " << c.start;
        EXPECT_EQ(String::lastIndexOf(s, c.val, c.start), c.last) << narrow(c.val) << " " << c.start;
    }

    struct Cut {
        double a, b;
        std::u16string substr, substring, slice;
    };
    // The same two numbers are read in three ways. substr takes a start and a length, substring
    // turns negatives into 0 and swaps a crossed pair, and slice counts negatives from the end and
    // gives nothing for a crossed pair. For -3 and 2 that means two units from 2 ("ll"), the range
    // 0 to 2 ("he") and the empty range 2 to 2. For 10 and 2, substring lowers 10 to the length 5
    // and swaps, giving "llo".
    for (const auto& c : std::vector<Cut>{{1, 3, u"ell", u"el", u"el"},
                                          {-3, 2, u"ll", u"he", u""},
                                          {3, 1, u"l", u"el", u""},
                                          {-3, -1, u"", u"", u"ll"},
                                          {2, String::MAX_INDEX, u"llo", u"llo", u"llo"},
                                          {kNaN, 2, u"he", u"he", u"he"},
                                          {10, 2, u"", u"llo", u""},
                                          {0, kNaN, u"", u"", u""}}) {
        EXPECT_EQ(String::substr(s, c.a, c.b), c.substr) << c.a << "," << c.b;
        EXPECT_EQ(String::substring(s, c.a, c.b), c.substring) << c.a << "," << c.b;
        EXPECT_EQ(String::slice(s, c.a, c.b), c.slice) << c.a << "," << c.b;
    }
}

TEST(String, SplitKeepsEmptyPiecesAndHonoursTheLimit) {
    struct Case {
        std::u16string in, delimiter;
        uint32_t limit;
        Texts out;
    };
    // Adjacent delimiters leave an empty piece between them, so the three "--" in "a--b----c" make
    // four pieces. The limit drops the remaining pieces instead of joining them to the last one.
    // Empty input gives one empty piece, except with an empty delimiter, where there are no units
    // to list.
    for (const auto& c : std::vector<Case>{{u"a,,b,", u",", UINT32_MAX, {u"a", u"", u"b", u""}},
                                           {u",a", u",", UINT32_MAX, {u"", u"a"}},
                                           {u"", u",", UINT32_MAX, {u""}},
                                           {u"abc", u"", UINT32_MAX, {u"a", u"b", u"c"}},
                                           {u"", u"", UINT32_MAX, {}},
                                           {u"a--b----c", u"--", UINT32_MAX, {u"a", u"b", u"", u"c"}},
                                           {u"a,b,c", u",", 2, {u"a", u"b"}},
                                           {u"abc", u"", 2, {u"a", u"b"}},
                                           {u"a,b", u",", 0, {}},
                                           {u"abc", u"x", UINT32_MAX, {u"abc"}}})
        EXPECT_EQ(String::split(c.in, c.delimiter, c.limit), c.out) << narrow(c.in) << " by " << narrow(c.delimiter);
}

TEST(String, ReplaceWithATextPatternTakesTheFirstOccurrenceLiterally) {
    EXPECT_EQ(String::replace(u"aXbX", u"X", u"-"), u"a-bX");
    // In a text pattern "$" is a plain character, and the replacement is copied as written. With a
    // RegExp pattern, "$$" would have become a single dollar sign.
    EXPECT_EQ(String::replace(u"a$b", u"$", u"$$&"), u"a$$&b");
    EXPECT_EQ(String::replace(u"abc", u"z", u"-"), u"abc");
    // Empty text is found at position 0, so the replacement goes in front.
    EXPECT_EQ(String::replace(u"abc", u"", u"-"), u"-abc");
}

TEST(String, CaseMapsEachUnitByTheSimpleMapping) {
    struct Case {
        std::u16string in, lower, upper;
    };
    // Each unit maps to exactly one unit, so mappings that would need two are left out and the
    // length can't change. Going down and up again may not restore the text: U+1E9E lowers to
    // U+00DF, which has no upper case here. U+01C5 is neither upper nor lower case, so it changes
    // in both directions.
    for (const auto& c : std::vector<Case>{
             {u"Hello World 123", u"hello world 123", u"HELLO WORLD 123"},
             {u"\u0130STANBUL", u"istanbul", u"\u0130STANBUL"},     // dotted capital I -> plain i
             {u"\u0131", u"\u0131", u"I"},                          // dotless i upper-cases to I
             {u"\u00DF", u"\u00DF", u"\u00DF"},                     // sharp s has no one-unit upper case
             {u"\u01C5", u"\u01C6", u"\u01C4"},                     // title-case digraph
             {u"\u03A3\u0391\u03A3", u"\u03C3\u03B1\u03C3", u"\u03A3\u0391\u03A3"},  // no final-sigma rule
             {u"\u00FF\u0101", u"\u00FF\u0101", u"\u0178\u0100"},
             {u"\u0410\u0436", u"\u0430\u0436", u"\u0410\u0416"},
             {u"\U00010400", u"\U00010400", u"\U00010400"},         // units of a pair map alone: unchanged
             {std::u16string(1, u'\xD800'), std::u16string(1, u'\xD800'), std::u16string(1, u'\xD800')},
             {u"\u1E9E", u"\u00DF", u"\u1E9E"},
             {u"\u212A", u"k", u"\u212A"}}) {  // Kelvin sign
        EXPECT_EQ(String::toLowerCase(c.in), c.lower) << narrow(c.in);
        EXPECT_EQ(String::toUpperCase(c.in), c.upper) << narrow(c.in);
        EXPECT_EQ(String::toLowerCase(c.in).size(), c.in.size());
    }
}

TEST(String, TrimRemovesTheRuntimesWhiteSpaceOnly) {
    // The ideographic space U+3000 and the mark U+FEFF count as white space too; the blank between
    // a and b is inside the text and stays.
    EXPECT_EQ(String::trim(u" \t\r\n a b \u3000\uFEFF"), u"a b");
    EXPECT_EQ(String::trimLeft(u"  a "), u"a ");
    EXPECT_EQ(String::trimRight(u"  a "), u"  a");
    EXPECT_EQ(String::trim(u"\u200Bx"), u"\u200Bx");  // zero-width space is not white space
    EXPECT_EQ(String::trim(u"   "), u"");
}

TEST(Utf8, RoundTripsAndReplacesInvalidInput) {
    // Holds one character for each UTF-8 length from one to four bytes. The last is a surrogate
    // pair, which must be joined into a single four-byte sequence.
    const std::u16string text = u"a\u00E9\u20AC\U00010348";
    EXPECT_EQ(flash::toUtf8(text), "a\xC3\xA9\xE2\x82\xAC\xF0\x90\x8D\x88");
    EXPECT_EQ(flash::fromUtf8(flash::toUtf8(text)), text);
    struct Case {
        std::string in;
        std::u16string out;
    };
    // Each byte that can't be decoded becomes its own U+FFFD and reading goes on at the next byte,
    // which is why the "(" survives after \xC3. The literal "\xFF" "a" is split because the a
    // would otherwise be read as another hex digit. The last row passes explicit lengths, since
    // the zero would end the text early.
    for (const auto& c : std::vector<Case>{{"\xC3", u"\uFFFD"},                       // cut short
                                           {"\xC3(", u"\uFFFD("},                     // bad continuation
                                           {"\xC0\xAF", u"\uFFFD\uFFFD"},             // overlong
                                           {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},   // encoded surrogate
                                           {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // past U+10FFFF
                                           {"\xFF" "a", u"\uFFFDa"},
                                           {std::string("a\0b", 3), std::u16string(u"a\0b", 3)}})
        EXPECT_EQ(flash::fromUtf8(c.in), c.out);
    EXPECT_EQ(flash::toUtf8(std::u16string(1, u'\xDC00')), "\xEF\xBF\xBD");  // lone surrogate
}
