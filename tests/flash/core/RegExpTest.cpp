/*
 * Exercises regular expressions both directly, through test, exec, execValue and replace, and
 * through the String functions that take a pattern. Most tests loop over a table of rows and print
 * the pattern or replacement on a mismatch, so one failing row doesn't hide the rest. The state to
 * watch is lastIndex, which a global expression moves from one exec to the next.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "flash/core/Array.h"
#include "flash/core/Error.h"
#include "flash/core/RegExp.h"
#include "flash/core/String.h"
#include "flash/core/Utf8.h"

using flash::RegExp;
using Texts = std::vector<std::u16string>;

TEST(RegExp, FlagsAndTheRuntimesDialect) {
    struct Case {
        std::u16string pattern, flags, subject;
        bool matches;
    };
    for (const auto& c : std::vector<Case>{{u"abc", u"", u"xABCx", false},
                                           {u"abc", u"i", u"xABCx", true},
                                           {u"^b", u"", u"a\nb", false},
                                           {u"^b", u"m", u"a\nb", true},
                                           {u"a$", u"", u"a\n", false},  // $ only at the very end
                                           {u"a$", u"m", u"a\n", true},
                                           {u"a.b", u"", u"a\nb", false},
                                           {u"a.b", u"s", u"a\nb", true},
                                           {u"a b # comment", u"x", u"ab", true},
                                           {u"\\u0041\\x42", u"", u"AB", true},
                                           {u"(a)?b\\1", u"", u"b", true},  // unset group matches empty
                                           {u"[^]", u"", u"\n", true},
                                           {u"[]", u"", u"a", false},
                                           {u"(?P<word>\\w+)", u"", u"hi", true}}) {
        RegExp re(c.pattern, c.flags);
        EXPECT_EQ(re.test(c.subject), c.matches) << flash::toUtf8(re.toString());
    }
    // A malformed pattern throws from the constructor, before there is an object to call.
    EXPECT_THROW(RegExp(u"(unclosed"), flash::SyntaxError);
    EXPECT_EQ(RegExp(u"a/b", u"gimsx").toString(), u"/a/b/gimsx");
}

TEST(RegExp, ExecWalksGlobalMatchesWithLastIndex) {
    // Traced on "a1b2x": the first exec finds "1" at 1 and leaves lastIndex at 2, one past the
    // match. The second starts there and finds "2x" at 3. The third finds nothing and puts
    // lastIndex back to 0, so a further exec would start over.
    RegExp re(u"(\\d)(x)?", u"g");
    const std::u16string s = u"a1b2x";
    auto m = re.exec(s);
    ASSERT_TRUE(m);
    EXPECT_EQ(m.index, 1);
    EXPECT_EQ(m.group(1), u"1");
    // A group that took no part is an empty optional, which keeps it apart from a group that
    // matched empty text.
    EXPECT_FALSE(m.groups[2].has_value());
    EXPECT_EQ(re.lastIndex(), 2);
    m = re.exec(s);
    EXPECT_EQ(m.index, 3);
    EXPECT_EQ(m.group(0), u"2x");
    EXPECT_FALSE(re.exec(s));
    EXPECT_EQ(re.lastIndex(), 0);

    RegExp once(u"(b)(c)?");
    // The script-side result is an Array with the whole match at 0 and the groups after it, plus
    // index and input as named properties. The unset group still takes a slot, hence length 3.
    const auto v = once.execValue(u"abd");
    auto array = v.as<flash::Array>();
    ASSERT_TRUE(array);
    EXPECT_EQ(array->length(), 3u);
    EXPECT_EQ(array->get(1).toString(), u"b");
    EXPECT_TRUE(array->get(2).isUndefined());
    EXPECT_EQ(array->getProperty(u"index").toInt32(), 1);
    EXPECT_EQ(array->getProperty(u"input").toString(), u"abd");
    EXPECT_TRUE(once.execValue(u"zzz").isNull());
}

TEST(RegExp, ReplacementPatterns) {
    struct Case {
        std::u16string pattern, flags, subject, replacement, out;
    };
    // In the ten-group row $10 is "j" and the $1 after it is "a". For "b" in "abc", $& gives the
    // match, $` what stands before it, $' what follows, and $$ one dollar sign. x* matches empty
    // text at positions 0 to 3 of "abc", hence four dashes; after an empty match the search must
    // still step forward, or it would never end.
    for (const auto& c : std::vector<Case>{
             {u"(\\w+)\\s(\\w+)", u"", u"John Smith", u"$2, $1", u"Smith, John"},
             {u"b", u"", u"abc", u"[$&|$`|$'|$$]", u"a[b|a|c|$]c"},
             {u"(a)", u"", u"a", u"$10", u"a0"},  // one group: $1 then "0"
             {u"(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)", u"", u"abcdefghij", u"$10$1", u"ja"},
             {u"(a)", u"", u"a", u"$0$2$", u"$0$2$"},  // no such groups: kept as written
             {u"(x)?a", u"", u"a", u"[$1]", u"[]"},
             {u"o", u"g", u"foo boo", u"0", u"f00 b00"},
             {u"o", u"", u"foo", u"0", u"f0o"},
             {u"x*", u"g", u"abc", u"-", u"-a-b-c-"},
             {u"", u"g", u"", u"-", u"-"}}) {
        RegExp re(c.pattern, c.flags);
        EXPECT_EQ(flash::String::replace(c.subject, re, c.replacement), c.out) << flash::toUtf8(c.replacement);
    }
    RegExp words(u"\\w+", u"g");
    // The callback's return value takes the place of the match it was given.
    EXPECT_EQ(words.replace(u"ab cd", [](const RegExp::Match& m) { return flash::String::toUpperCase(m.group(0)); }),
              u"AB CD");
}

TEST(RegExp, MatchSplitAndSearch) {
    RegExp digits(u"\\d+", u"g");
    EXPECT_EQ(flash::String::match(u"a1b22c333", digits), (Texts{u"1", u"22", u"333"}));
    RegExp first(u"(\\d)(\\d)?");
    // Without g the result is the first match followed by its groups. Texts can't hold undefined,
    // so the unset second group shows as empty text.
    EXPECT_EQ(flash::String::match(u"a1b22", first), (Texts{u"1", u"1", u""}));
    EXPECT_TRUE(flash::String::match(u"abc", digits).empty());
    EXPECT_EQ(flash::String::search(u"abc1", RegExp(u"\\d")), 3);
    EXPECT_EQ(flash::String::search(u"abc", RegExp(u"\\d")), -1);

    struct Case {
        std::u16string pattern, subject;
        uint32_t limit;
        Texts out;
    };
    // Captured groups are put between the pieces, an unset one as empty text: the "-" in "1-2+3"
    // adds "-" and "", the "+" adds "" and "+". An empty subject gives one empty piece if the
    // separator can't match it and none if it can.
    for (const auto& c : std::vector<Case>{{u"\\d+", u"a1b22c", UINT32_MAX, {u"a", u"b", u"c"}},
                                           {u"(\\d)", u"a1b2c", UINT32_MAX, {u"a", u"1", u"b", u"2", u"c"}},
                                           {u"(?:)", u"abc", UINT32_MAX, {u"a", u"b", u"c"}},
                                           {u",", u"a,,b,", UINT32_MAX, {u"a", u"", u"b", u""}},
                                           {u"x", u"", UINT32_MAX, {u""}},
                                           {u"(?:)", u"", UINT32_MAX, {}},
                                           {u"\\s*", u"a b", UINT32_MAX, {u"a", u"b"}},
                                           {u"(-)|(\\+)", u"1-2+3", UINT32_MAX, {u"1", u"-", u"", u"2", u"", u"+", u"3"}},
                                           {u",", u"a,b,c", 2, {u"a", u"b"}}}) {
        EXPECT_EQ(flash::String::split(c.subject, RegExp(c.pattern), c.limit), c.out) << flash::toUtf8(c.pattern);
    }
}

TEST(RegExp, HostilePatternsFailInsteadOfHanging) {
    RegExp re(u"(a+)+$");
    // Forty letters can be shared out among the repeats of the group in 2^39 ways, and the final
    // "!" makes each of them fail at $.
    const std::u16string subject = std::u16string(40, u'a') + u"!";
    const auto start = std::chrono::steady_clock::now();
    EXPECT_THROW(re.test(subject), flash::Error);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    // Without the "!" the first greedy attempt reaches the end, so no backtracking is needed.
    EXPECT_TRUE(RegExp(u"(a+)+$").test(std::u16string(40, u'a')));  // the same pattern still works
}
