/*
 * Feeds small key:value texts through a LanguageAnalyzer into LanguageMgr and checks lookup,
 * placeholder filling and edits of the table. The fixture starts a fresh base-edition preloader
 * before each test, which drops the table of the test before. A test then installs its own table
 * with setUpWith and reads it back with translate. Where the edition decides whether a member
 * exists, the test goes through call, which looks the member up by name as a script would.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "com/jostrel/loader/LanguageAnalyzer.h"
#include "edition/Editions.h"
#include "edition/RunningPreloader.h"
#include "flash/core/Error.h"
#include "flash/core/Utf8.h"
#include "manager/LanguageMgr.h"
#include "preloader/com/jostrel/PreloaderDomain.h"

using com::jostrel::loader::LanguageAnalyzer;
using flash::Value;
using manager::LanguageMgr;

namespace {

class LanguageMgrTest : public ::testing::Test {
protected:
    void SetUp() override { edition::RunningPreloader::start(edition::Editions::base()); }

    // The analyzer is returned because LanguageMgr edits that analyzer's own table, so a test can
    // check an edit from both sides.
    static std::shared_ptr<LanguageAnalyzer> setUpWith(const std::u16string& file) {
        auto analyzer = flash::create<LanguageAnalyzer>();
        analyzer->analyze(Value(file));
        LanguageMgr::setup(analyzer);
        return analyzer;
    }

    static std::u16string translate(std::u16string_view key, std::vector<Value> args = {}) {
        return LanguageMgr::GetTranslation(key, args);
    }

    // The class definition is fetched once and kept across preloader starts; which members it
    // answers still follows the edition running at the time of the call.
    static Value call(std::u16string_view member, std::vector<Value> args) {
        static auto cls = testing_preloader::preloaderDomain()->getDefinition(u"manager.LanguageMgr");
        return cls->callProperty(member, args);
    }
};

}  // namespace

TEST_F(LanguageMgrTest, BeforeSetUpEveryKeyGivesTheEmptyText) {
    // The analyzer is filled before the first lookup, so the empty results come from the missing
    // set-up and not from an empty file.
    auto analyzer = flash::create<LanguageAnalyzer>();
    analyzer->analyze(Value(u"k:v"));
    EXPECT_FALSE(LanguageMgr::hasSetup());
    EXPECT_EQ(translate(u"k"), u"");
    EXPECT_EQ(translate(u"k", {Value(u"x")}), u"");
    LanguageMgr::replaceTansByKey(u"other", u"k");  // changes nothing before set-up
    LanguageMgr::setup(analyzer);
    EXPECT_TRUE(LanguageMgr::hasSetup());
    EXPECT_EQ(translate(u"k"), u"v");
    // The early replaceTansByKey was dropped, not queued: had it been applied at set-up, this
    // would give v.
    EXPECT_EQ(translate(u"other"), u"");
}

TEST_F(LanguageMgrTest, PlaceholdersAreFilledInOnePass) {
    // With the single argument a, the odd entry shows what counts as a placeholder: {x}, {} and {0
    // } are not plain digits and stay, {{0}} keeps its outer braces and gives {a}, and {000} reads
    // as index 0. {007} and the twenty nines point past the arguments and give {}, so a huge index
    // must not overflow into a valid one.
    setUpWith(u"hi:Hi {0}, {1}\nab:A{0}B\nswap:{1}{0}\nodd:{x} {} {0 } {{0}} {000} {007} {99999999999999999999}\nempty:");
    struct Case {
        std::u16string key;
        std::vector<Value> args;
        std::u16string out;
    };
    const std::vector<Case> cases = {
        {u"hi", {Value(u"Kor")}, u"Hi Kor, {}"},
        {u"hi", {}, u"Hi {0}, {1}"},  // no arguments: placeholders stay
        {u"ab", {Value(u"{0}")}, u"A{0}B"},  // inserted text is not searched again
        {u"ab", {Value(u"$1 $& {1}")}, u"A$1 $& {1}B"},
        {u"swap", {Value(u"x"), Value(u"y")}, u"yx"},
        {u"hi", {Value(3), Value(1.5)}, u"Hi 3, 1.5"},
        {u"odd", {Value(u"a")}, u"{x} {} {0 } {a} a {} {}"},
        {u"empty", {Value(u"a")}, u""},
        {u"missing", {Value(u"a")}, u""},
        {u"hi", {Value(u"İ"), Value(u"東京")}, u"Hi İ, 東京"},
    };
    for (const auto& c : cases) EXPECT_EQ(translate(c.key, c.args), c.out) << flash::toUtf8(c.key);
    // By name the placeholders' values follow the key.
    EXPECT_EQ(call(u"GetTranslation", {Value(u"hi"), Value(u"a"), Value(u"b")}).toString(), u"Hi a, b");
}

TEST_F(LanguageMgrTest, ReplaceTranslationMatchesAPatternWithoutCaseAndEditsTheAnalyzersTable) {
    auto analyzer = setUpWith(u"k:Hello, HELLO\nnum:level 12 and 7\nempty:");
    // The lower-case pattern has to hit both Hello and HELLO, which shows that each match is
    // replaced and not just the first.
    LanguageMgr::replaceTranslation(u"k", u"hello", u"bye");
    EXPECT_EQ(translate(u"k"), u"bye, bye");
    EXPECT_EQ(analyzer->languages->get(Value(u"k")).toString(), u"bye, bye");  // the very table
    // $1 stands for the captured group here, so 12 becomes <12> and 7 becomes <7>. In
    // GetTranslation the same $1 inside an argument is plain text.
    LanguageMgr::replaceTranslation(u"num", u"(\\d+)", u"<$1>");
    EXPECT_EQ(translate(u"num"), u"level <12> and <7>");
    // The pattern .* would match even an empty text, so these two calls show that a missing key is
    // not created and an empty text is not edited.
    LanguageMgr::replaceTranslation(u"missing", u".*", u"x");
    LanguageMgr::replaceTranslation(u"empty", u".*", u"x");
    EXPECT_FALSE(analyzer->languages->has(Value(u"missing")));
    EXPECT_EQ(translate(u"empty"), u"");
}

TEST_F(LanguageMgrTest, AFaultyOrRunawayPatternLeavesTheTextAsItWas) {
    // Forty letters and a closing mark: (a+)+$ can never match from the start, because the mark
    // stands before the end, yet the letters can be split into groups in 2^39 ways, each of which
    // a backtracking matcher would try.
    const std::u16string text = std::u16string(40, u'a') + u"!";
    setUpWith(u"k:" + text);
    // An unclosed group is not a valid pattern; the call must neither throw nor touch the text.
    LanguageMgr::replaceTranslation(u"k", u"(unclosed", u"x");
    EXPECT_EQ(translate(u"k"), text);
    const auto began = std::chrono::steady_clock::now();
    LanguageMgr::replaceTranslation(u"k", u"(a+)+$", u"x");  // backtracks without end but for the match limit
    EXPECT_EQ(translate(u"k"), text);
    EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(5));
}

TEST_F(LanguageMgrTest, ReplaceTansByKeyCopiesATextOrItsAbsence) {
    setUpWith(u"a:first\nb:second\nc:third");
    LanguageMgr::replaceTansByKey(u"a", u"b");
    EXPECT_EQ(translate(u"a"), u"second");
    // The source key has no text, so its absence is copied: c loses "third" and afterwards reads
    // like a key that was never listed.
    LanguageMgr::replaceTansByKey(u"c", u"nothing");
    EXPECT_EQ(translate(u"c"), u"");
    EXPECT_EQ(translate(u"nothing"), u"");
}

TEST_F(LanguageMgrTest, ALaterSetUpReplacesTheTable) {
    setUpWith(u"a:one");
    // The second table takes the place of the first and is not merged with it, so a is gone.
    setUpWith(u"b:two");
    EXPECT_EQ(translate(u"a"), u"");
    EXPECT_EQ(translate(u"b"), u"two");
}

TEST_F(LanguageMgrTest, ANewPreloaderStartsWithoutATable) {
    setUpWith(u"a:one");
    edition::RunningPreloader::start(edition::Editions::base());
    EXPECT_FALSE(LanguageMgr::hasSetup());
    EXPECT_EQ(translate(u"a"), u"");
}

TEST_F(LanguageMgrTest, TheOlderPortugueseTableHasNoEditingByName) {
    edition::RunningPreloader::start(edition::Editions::get(edition::EditionId::PortugueseB));
    setUpWith(u"a:one\nb:two");
    // Both editing members are missing by name in this edition, while plain lookup still works.
    EXPECT_THROW(call(u"replaceTranslation", {Value(u"a"), Value(u"o"), Value(u"0")}),
                 flash::ReferenceError);
    EXPECT_THROW(call(u"replaceTansByKey", {Value(u"a"), Value(u"b")}), flash::ReferenceError);
    EXPECT_EQ(call(u"GetTranslation", {Value(u"a")}).toString(), u"one");
    for (auto id : {edition::EditionId::PortugueseA, edition::EditionId::TurkishA, edition::EditionId::EnglishB}) {
        edition::RunningPreloader::start(edition::Editions::get(id));
        // The table has to be installed again in each round, since starting the next edition has
        // just dropped it.
        setUpWith(u"a:one\nb:two");
        call(u"replaceTansByKey", {Value(u"a"), Value(u"b")});
        EXPECT_EQ(translate(u"a"), u"two");
    }
}
