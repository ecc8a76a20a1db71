/*
 * Feeds whole name files to the analyzer and compares the three lists it fills. Each table row
 * holds a file value and the expected family, girls' and boys' texts, which come from the first
 * three lines left once comment lines are gone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "com/jostrel/loader/NamesLibAnalyzer.h"
#include "flash/core/Utf8.h"

using com::jostrel::loader::NamesLibAnalyzer;
using flash::Value;

TEST(NamesLibAnalyzer, CommentLinesDroppedThenThreeCommaListsLowerCased) {
    using List = std::vector<std::u16string>;
    struct Case {
        Value file;
        List family, girls, boys;
    };
    // A line is a comment only if # is its first character. Lines split at \n alone and empty
    // items stay: "eli,,ena," gives four texts, and a missing line gives one empty text.
    const std::vector<Case> cases = {
        {Value(u"#list\nKor,Tam\nEli,Ena\nDar,Vok"), {u"kor", u"tam"}, {u"eli", u"ena"}, {u"dar", u"vok"}},
        {Value(u"#one\n#two\nKor\nEli\nDar\nextra"), {u"kor"}, {u"eli"}, {u"dar"}},
        {Value(u"kor\n\n#late comment\neli,,ena,"), {u"kor"}, {u""}, {u"eli", u"", u"ena", u""}},
        {Value(u" #not a comment\nx"), {u" #not a comment"}, {u"x"}, {u""}},
        {Value(u"kor,tam"), {u"kor", u"tam"}, {u""}, {u""}},
        {Value(u""), {u""}, {u""}, {u""}},
        {Value(), {u""}, {u""}, {u""}},
        {Value(u"İLKER,Işık\r\n王,李"), {u"ilker", u"işık\r"}, {u"王", u"李"}, {u""}},
    };
    for (const auto& c : cases) {
        auto a = std::make_shared<NamesLibAnalyzer>();
        a->analyze(c.file);
        const std::string label = flash::toUtf8(c.file.isUndefined() ? u"(none)" : c.file.toString());
        EXPECT_EQ(a->familyName->texts(), c.family) << label;
        EXPECT_EQ(a->givenNameG->texts(), c.girls) << label;
        EXPECT_EQ(a->givenNameB->texts(), c.boys) << label;
    }
}
