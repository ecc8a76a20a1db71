/*
 * Feeds whole files to the word filter's parser and checks its three results: the forbidden
 * characters from line one, the nicknames from line two and the words from line three. Lines split
 * at the line feed and lists at "|", everything is lower-cased, and nothing is trimmed or dropped.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "com/jostrel/loader/FilterWordAnalyzer.h"
#include "flash/core/Utf8.h"

using com::jostrel::loader::FilterWordAnalyzer;
using flash::Value;

TEST(FilterWordAnalyzer, ThreeLinesLowerCasedWithEntriesAsTheyStand) {
    struct Case {
        Value file;
        std::u16string unable;
        std::vector<std::u16string> names;
        std::vector<std::u16string> words;
    };
    const std::vector<Case> cases = {
        {Value(u"@#\nBad|Ugly\nFoo|| bar |\nignored|line"), u"@#", {u"bad", u"ugly"}, {u"foo", u"", u" bar ", u""}},
        {Value(u"x\r\nA\r\nB\r"), u"x\r", {u"a\r"}, {u"b\r"}},  // carriage returns stay in their lines
        {Value(u"only"), u"only", {}, {}},
        {Value(u"x\n\n"), u"x", {u""}, {u""}},
        {Value(u""), u"", {}, {}},
        {Value(), u"", {}, {}},
        {Value(u"İ\nKIZ|ILIK\n東京|ÆØ"), u"i", {u"kiz", u"ilik"}, {u"東京", u"æø"}},
    };
    for (const auto& c : cases) {
        auto a = std::make_shared<FilterWordAnalyzer>();
        a->analyze(c.file);
        const std::string label = flash::toUtf8(c.file.isUndefined() ? u"(none)" : c.file.toString());
        EXPECT_EQ(a->unableChar.toString(), c.unable) << label;
        EXPECT_EQ(a->nickNames->texts(), c.names) << label;
        EXPECT_EQ(a->words->texts(), c.words) << label;
    }
}

TEST(FilterWordAnalyzer, HasNoForbiddenCharactersBeforeItParses) {
    FilterWordAnalyzer a;
    // Null before parsing, whereas parsing an empty file gives an empty text.
    EXPECT_TRUE(a.unableChar.isNull());
    EXPECT_EQ(a.nickNames->length(), 0u);
    EXPECT_EQ(a.words->length(), 0u);
}
