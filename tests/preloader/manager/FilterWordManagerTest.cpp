/*
 * Feeds small word lists to the chat and name filter and checks what is masked, what is spared and
 * how that differs by edition. The lists and settings live in statics of the running preloader, so
 * a test starts one, loads the language file if it needs channel names, then the word lists, and
 * only then filters. That order matters, because the channel names are read once at the first use.
 * Masks are random, so most checks accept a mask from any permitted start, while the last test
 * gives filter and oracle the same seed and compares them exactly.
 */
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "com/jostrel/loader/FilterWordAnalyzer.h"
#include "com/jostrel/loader/LanguageAnalyzer.h"
#include "edition/Editions.h"
#include "edition/RunningPreloader.h"
#include "flash/core/Error.h"
#include "flash/core/Math.h"
#include "flash/core/Trace.h"
#include "flash/core/Utf8.h"
#include "manager/AgentFilterManager.h"
#include "manager/FilterWordManager.h"
#include "manager/LanguageMgr.h"
#include "preloader/com/jostrel/PreloaderDomain.h"
#include "preloader/manager/NaiveWordFilter.h"

using com::jostrel::loader::FilterWordAnalyzer;
using edition::EditionId;
using flash::Value;
using manager::AgentFilterManager;
using manager::FilterWordManager;
using Keys = std::vector<std::u16string>;

namespace {

// Starts each test with a new PortugueseA preloader, which leaves the filter empty. A test that
// switches edition loses its lists and has to load them again.
class FilterWordManagerTest : public ::testing::Test {
protected:
    void SetUp() override { start(EditionId::PortugueseA); }

    // The fixed seed makes the mask draws the same from run to run, so the tests that count them
    // cannot fail by chance.
    static void start(EditionId id) {
        edition::RunningPreloader::start(edition::Editions::get(id));
        flash::Math::seedRandom(11);
    }

    // The channel names come from the language table, read at the filter's first use.
    static void language(const std::u16string& file) {
        auto analyzer = flash::create<com::jostrel::loader::LanguageAnalyzer>();
        analyzer->analyze(Value(file));
        manager::LanguageMgr::setup(analyzer);
    }

    // The analyzer's text has three lines: forbidden characters, name words, chat words, with the
    // words parted by bars. The filter goes on using the returned analyzer's lists, so a test can
    // change them through it.
    static std::shared_ptr<FilterWordAnalyzer> words(const std::u16string& unable, const std::u16string& names,
                                                     const std::u16string& chat) {
        auto analyzer = flash::create<FilterWordAnalyzer>();
        analyzer->analyze(Value(unable + u"\n" + names + u"\n" + chat));
        FilterWordManager::setup(analyzer);
        return analyzer;
    }

    static std::u16string filtered(std::u16string_view s, const Keys* ignore = nullptr) {
        return FilterWordManager::filterWrod(s, ignore);
    }

    // A mask of REPLACEWORD for a word of `length` units: its units from some k in 0..13 on.
    static bool isMask(std::u16string_view mask, size_t length) {
        // substr stops at the end of REPLACEWORD, so for a long word the expected mask is shorter
        // than the word. For "bad" any three units starting at 0 to 13 will do.
        for (size_t k = 0; k <= 13; ++k)
            if (mask == FilterWordManager::REPLACEWORD.substr(k, length)) return true;
        return false;
    }

    // Goes through the class by name, where argument counts and default values are applied; the
    // class is looked up once and kept across restarts.
    static Value call(std::u16string_view member, std::vector<Value> args) {
        static auto cls = testing_preloader::preloaderDomain()->getDefinition(u"manager.FilterWordManager");
        return cls->callProperty(member, args);
    }
};

}  // namespace

TEST_F(FilterWordManagerTest, AMatchIsReplacedByAMaskOfItsLengthInTheNormalisedText) {
    words(u"", u"bad", u"");
    const std::u16string out = filtered(u"  a BAD b ");
    // The ten units given are trimmed to seven, "a bad b", and the mask covers units 2 to 4. The
    // result is built on this trimmed, lower-cased text, not on the one passed in.
    ASSERT_EQ(out.size(), 7u);
    EXPECT_EQ(out.substr(0, 2), u"a ");
    EXPECT_TRUE(isMask(out.substr(2, 3), 3)) << flash::toUtf8(out);
    EXPECT_EQ(out.substr(5), u" b");
    EXPECT_EQ(filtered(u"  all good \t"), u"  all good \t");  // nothing matched: the text itself
}

TEST_F(FilterWordManagerTest, MaskStartsAreDrawnFromZeroToThirteenWithTheEndsHalfAsOften) {
    // A word of 52 units tells the start apart: its mask is all of REPLACEWORD from k on.
    const std::u16string word(52, u'x');
    words(u"", u"", word);
    std::vector<int> seen(14, 0);
    for (int i = 0; i < 5200; ++i) {
        const std::u16string out = filtered(word);
        // With REPLACEWORD 52 units long, a mask from k on has 52 - k units, so the length alone
        // gives the start: 49 units mean k = 3.
        const size_t k = 52 - out.size();
        ASSERT_LE(k, 13u);
        ASSERT_EQ(out, FilterWordManager::REPLACEWORD.substr(k));
        ++seen[k];
    }
    // Rounding a draw over 0 to 13 gives the inner starts a full step each and the two ends half a
    // step: 5200 / 13 = 400 against 200.
    for (size_t k = 1; k < 13; ++k) EXPECT_NEAR(seen[k], 400, 120) << k;
    EXPECT_NEAR(seen[0], 200, 80);
    EXPECT_NEAR(seen[13], 200, 80);
}

TEST_F(FilterWordManagerTest, AWordLongerThanTheMaskLeftShortensTheText) {
    const std::u16string word(45, u'w');
    words(u"", u"", word);
    bool sawWhole = false, sawShort = false;
    // Enough rounds to meet both a mask of full length and a cut one, which the last check insists
    // on.
    for (int i = 0; i < 200; ++i) {
        const std::u16string out = filtered(u"<" + word + u">");
        ASSERT_EQ(out.front(), u'<');
        ASSERT_EQ(out.back(), u'>');
        const std::u16string mask = out.substr(1, out.size() - 2);
        const size_t k = FilterWordManager::REPLACEWORD.find(mask);
        // From k on, 52 - k units are left. Up to k = 7 that covers the 45 of the word; at k = 10
        // only 42 remain and the text loses three units.
        ASSERT_EQ(mask.size(), k <= 7 ? 45u : 52 - k) << k;
        (mask.size() == 45 ? sawWhole : sawShort) = true;
    }
    EXPECT_TRUE(sawWhole && sawShort);
}

TEST_F(FilterWordManagerTest, FilterTrimDropsInnerBlanksBeforeMatching) {
    words(u"", u"bad", u"");
    // With the setting off, inner blanks keep the word from matching.
    EXPECT_EQ(filtered(u"b a d"), u"b a d");
    FilterWordManager::setFilterTrim(true);
    // All blanks go, the tab included, so the text becomes "bad" and the result is nothing but a
    // mask of three.
    const std::u16string out = filtered(u" b a\td ");
    EXPECT_EQ(out.size(), 3u);
    EXPECT_TRUE(isMask(out, 3));
    EXPECT_TRUE(FilterWordManager::isGotForbiddenWords(u"B A D", u"name"));
}

TEST_F(FilterWordManagerTest, OnlyTheFirstBracketedOccurrenceOfAChannelNameIsMasked) {
    language(u"chat.datas.getChatChannelName.TEAM:Guild\nchat.view.PrivateChatFrame.title:Whisper");
    words(u"", u"", u"");
    const std::u16string out = filtered(u"[Guild] hi");
    EXPECT_EQ(out.substr(0, 1), u"[");
    EXPECT_TRUE(isMask(out.substr(1, 5), 5));
    EXPECT_EQ(out.substr(6), u"] hi");
    // In turn: the first occurrence has no brackets and the later one is not tried; the case
    // differs; one bracket is missing at either side; a blank stands before the closing bracket.
    for (const char16_t* same : {u"Guild [Guild]", u"[guild]", u"Guild]", u"[Guild", u"x[Guild ]"})
        EXPECT_EQ(filtered(same), same) << flash::toUtf8(same);
    // First occurrence is meant per name, so both are masked. The length is kept: 7 + 9 = 16
    // units.
    const std::u16string both = filtered(u"[Guild][Whisper]");
    EXPECT_EQ(both.size(), 16u);
    EXPECT_EQ(both.find_first_of(u"GuildWhisper"), std::u16string::npos);
}

TEST_F(FilterWordManagerTest, ChannelNamesAreReadOnceAtTheFirstUse) {
    // Even hasSetup counts as the first use, so the names are read before the language file is
    // there and stay empty; loading it afterwards changes nothing.
    EXPECT_FALSE(FilterWordManager::hasSetup());  // the launcher touches the filter first
    language(u"chat.datas.getChatChannelName.TEAM:Guild");
    words(u"", u"", u"");
    EXPECT_EQ(filtered(u"[Guild] hi"), u"[Guild] hi");
}

TEST_F(FilterWordManagerTest, TheBaseEditionSparesChatWordsInsideMeranus) {
    words(u"", u"", u"anus");
    EXPECT_EQ(filtered(u"meranus"), u"meranus");
    // The first word is masked, the one inside "meranus" is spared, and the bare one after that is
    // left standing too.
    const std::u16string out = filtered(u"anus meranus anus");
    EXPECT_TRUE(isMask(out.substr(0, 4), 4));
    EXPECT_EQ(out.substr(4), u" meranus anus");
    // These editions have no such exception, so units 3 to 6 of "meranus" are masked. The word
    // list is loaded anew after each start, which empties it.
    for (auto id : {EditionId::TurkishA, EditionId::EnglishA, EditionId::PortugueseB, EditionId::EnglishB}) {
        start(id);
        words(u"", u"", u"anus");
        const std::u16string tr = filtered(u"meranus");
        EXPECT_EQ(tr.substr(0, 3), u"mer");
        EXPECT_TRUE(isMask(tr.substr(3), 4));
    }
}

TEST_F(FilterWordManagerTest, TheIgnoreListSparesNameWordsOnlyWhenNothingElseWasMasked) {
    words(u"", u"bad", u"foo");
    const Keys ad = {u"ad"};
    // The key "ad" is part of the matched word "bad", which is what spares it.
    EXPECT_EQ(filtered(u"bad", &ad), u"bad");
    // "foo" is a chat word and gets masked; from then on the ignore list no longer counts and
    // "bad" is masked as well.
    const std::u16string both = filtered(u"foo bad", &ad);
    EXPECT_TRUE(isMask(both.substr(0, 3), 3));
    EXPECT_TRUE(isMask(both.substr(4), 3));
    const Keys none = {u""};
    EXPECT_EQ(filtered(u"bad", &none), u"bad");  // the empty key is in every word
    const Keys upper = {u"AD"};                   // keys are not lower-cased
    EXPECT_NE(filtered(u"bad", &upper), u"bad");
    // By name, a list of texts.
    EXPECT_EQ(call(u"filterWrod", {Value(u"bad"), Value(flash::Array::of({Value(u"ad")}))}).toString(), u"bad");
}

TEST_F(FilterWordManagerTest, TheOlderPortugueseFilterTakesTheTextAloneAndLogsItsTime) {
    start(EditionId::PortugueseB);
    words(u"", u"bad", u"");
    std::vector<std::u16string> lines;
    flash::setTraceSink([&](const std::u16string& line) { lines.push_back(line); });
    // The second argument is refused by count when called by name. The single trace line expected
    // below shows that this refused call logs nothing.
    EXPECT_THROW(call(u"filterWrod", {Value(u"bad"), Value(flash::Array::of({Value(u"ad")}))}), flash::ArgumentError);
    const Keys ad = {u"ad"};
    EXPECT_NE(filtered(u"bad", &ad), u"bad");  // no ignore list in this edition
    // The sink writes into a local vector, so it has to be taken off before the test ends.
    flash::setTraceSink(nullptr);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind(u"filterWrod cost time:", 0), 0u);
    // The label is 21 units long; after it only digits may follow.
    EXPECT_EQ(lines[0].find_first_not_of(u"0123456789", 21), std::u16string::npos);
}

TEST_F(FilterWordManagerTest, AWordOfMaskUnitsIsMaskedOncePerOccurrenceInTheGivenText) {
    // The word is made of units that masks contain, so a mask may itself hold the word. Matches
    // are therefore taken from the given text, at 1 and 4, and a mask already written must not be
    // masked again; fifty rounds try different masks.
    words(u"", u"", u"@#");
    for (int i = 0; i < 50; ++i) {
        const std::u16string out = filtered(u"a@#b@#c");
        ASSERT_EQ(out.size(), 7u);
        EXPECT_EQ(out[0], u'a');
        EXPECT_EQ(out[3], u'b');
        EXPECT_EQ(out[6], u'c');
        EXPECT_TRUE(isMask(out.substr(1, 2), 2) && isMask(out.substr(4, 2), 2));
    }
}

TEST_F(FilterWordManagerTest, ChatAndAgentWordsForChatNameWordsForNames) {
    words(u"", u"bad", u"foo");
    AgentFilterManager::Instance()->setup(u"Proxy||Spam\nignored|line");
    // Only the first line counts. It is split at the bars and lower-cased, and unlike the word
    // lists it keeps its empty entry.
    EXPECT_EQ(AgentFilterManager::Instance()->agentFilter()->texts(), (Keys{u"proxy", u"", u"spam"}));
    EXPECT_TRUE(AgentFilterManager::hasSetup());
    struct Case {
        std::u16string text, level;
        bool found;
    };
    // "chat" looks in the chat and agent words, "name" in the name words alone, and an unknown
    // level finds nothing.
    const std::vector<Case> cases = {
        {u"FOO!", u"chat", true},  {u"a SPAM b", u"chat", true}, {u"bad", u"chat", false},
        {u"bad", u"name", true},   {u"spam", u"name", false},    {u"foo", u"other", false},
        {u"nothing", u"chat", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FilterWordManager::isGotForbiddenWords(c.text, c.level), c.found) << flash::toUtf8(c.text + u"/" + c.level);
    EXPECT_TRUE(call(u"isGotForbiddenWords", {Value(u"spam")}).toBoolean());  // "chat" by default
    EXPECT_EQ(filtered(u"xyz"), u"xyz");  // the empty agent entry matches nothing
    EXPECT_NE(filtered(u"my proxy"), u"my proxy");
}

TEST_F(FilterWordManagerTest, ChangesToTheListsAfterTheFirstUseReachTheNextCall) {
    auto analyzer = words(u"", u"bad", u"foo");
    AgentFilterManager::Instance()->setup(u"spam");
    const auto agent = AgentFilterManager::Instance()->agentFilter();
    struct Case {
        const char* what;
        std::function<void()> change;
        std::u16string text, level;
        bool found;
    };
    // The cases run in order on the same lists and build on each other. "the replacement" changes
    // nothing because the step before already put "bar" in place of "foo", and shift takes out
    // "bad", the first name word, leaving "ogre".
    const std::vector<Case> cases = {
        {"a name word pushed", [&] { analyzer->nickNames->push(Value(u"ogre")); }, u"an ogre", u"name", true},
        {"a chat word pushed by name",
         [&] {
             const Value word(u"troll");
             analyzer->words->callProperty(u"push", std::span(&word, 1));
         },
         u"a troll", u"chat", true},
        {"an agent word pushed", [&] { agent->push(Value(u"bot")); }, u"a bot", u"chat", true},
        {"a chat word replaced", [&] { analyzer->words->setProperty(u"0", Value(u"bar")); }, u"foo", u"chat", false},
        {"the replacement", [] {}, u"bar", u"chat", true},
        {"a name word taken out", [&] { analyzer->nickNames->shift(); }, u"bad", u"name", false},
        {"an empty name word", [&] { analyzer->nickNames->push(Value(u"")); }, u"x", u"name", false},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(FilterWordManager::isGotForbiddenWords(u"xyz", u"chat"));  // the lists are in use before the change
        c.change();
        EXPECT_EQ(FilterWordManager::isGotForbiddenWords(c.text, c.level), c.found) << c.what;
        // The filter must agree with the test for forbidden words. The texts are lower-case
        // without outer blanks, so a changed result can only mean a mask.
        EXPECT_EQ(filtered(c.text) != c.text, c.found) << c.what;
    }
}

TEST_F(FilterWordManagerTest, SetUpClearsTheAnalyzersListsOfEmptyEntriesInPlace) {
    auto analyzer = words(u"", u"|a||b|", u"c||");
    // "|a||b|" splits into five entries, three of them empty. The lists read here are the
    // analyzer's own, which shows they were cleared and not copied.
    EXPECT_EQ(analyzer->nickNames->texts(), (Keys{u"a", u"b"}));
    EXPECT_EQ(analyzer->words->texts(), (Keys{u"c"}));
    EXPECT_TRUE(FilterWordManager::hasSetup());
}

TEST_F(FilterWordManagerTest, ForbiddenCharactersAreTestedUnitByUnitAsTheyStand) {
    EXPECT_FALSE(FilterWordManager::containUnableChar(u"a"));  // before set-up
    words(u"aø東", u"", u"");
    struct Case {
        std::u16string text;
        bool forbidden;
    };
    // Neither side is lower-cased: "a" is forbidden and "A" is not. One forbidden unit anywhere is
    // enough, as the second one of the two-character text shows.
    for (const auto& c : std::vector<Case>{{u"A", false}, {u"xa", true}, {u"Ø", false}, {u"ø", true}, {u"", false},
                                           {u"京東", true}, {u"bcd", false}})
        EXPECT_EQ(FilterWordManager::containUnableChar(c.text), c.forbidden) << flash::toUtf8(c.text);
    // True as soon as one unit of the second text occurs in the first, here the "o"; an empty
    // second text has none to find.
    EXPECT_TRUE(FilterWordManager::containSpecificChar(u"hello", u"xyzo"));
    EXPECT_FALSE(FilterWordManager::containSpecificChar(u"hello", u""));
}

TEST_F(FilterWordManagerTest, IsNullorEmptyTrimsFirst) {
    for (const char16_t* blank : {u"", u"   ", u"\t\r\n "}) EXPECT_TRUE(FilterWordManager::IsNullorEmpty(blank));
    EXPECT_FALSE(FilterWordManager::IsNullorEmpty(u" x "));
    // Null can only be passed by name, and it counts as empty.
    EXPECT_TRUE(call(u"IsNullorEmpty", {Value(flash::null)}).toBoolean());
}

TEST_F(FilterWordManagerTest, TextsBeyondBasicLatinMatchUnitByUnitLowerCasedWithoutLocale) {
    words(u"", u"ılık|istanbul|坏蛋", u"");
    struct Case {
        std::u16string text;
        bool masked;
    };
    const std::vector<Case> cases = {
        {u"İSTANBUL", true},  // U+0130 lower-cases to a plain i
        {u"ILIK", false},     // I lower-cases to i, never to the dotless ı
        {u"ılık su", true},
        {u"你是坏蛋吗", true},
        {u"坏人", false},
    };
    for (const auto& c : cases) EXPECT_EQ(filtered(c.text) != c.text, c.masked) << flash::toUtf8(c.text);
    // Matching works on units and needs no blanks around a word: the two in the middle are masked
    // and their neighbours stay.
    const std::u16string out = filtered(u"你是坏蛋吗");
    EXPECT_EQ(out.substr(0, 2), u"你是");
    EXPECT_TRUE(isMask(out.substr(2, 2), 2));
    EXPECT_EQ(out.substr(4), u"吗");
}

TEST_F(FilterWordManagerTest, ANewPreloaderStartsWithAnEmptyFilter) {
    words(u"x", u"bad", u"foo");
    AgentFilterManager::Instance()->setup(u"spam");
    FilterWordManager::setFilterTrim(true);
    start(EditionId::PortugueseA);
    EXPECT_FALSE(FilterWordManager::hasSetup());
    EXPECT_FALSE(AgentFilterManager::hasSetup());
    EXPECT_FALSE(FilterWordManager::filterTrim());
    // The text holds a word from each of the three old lists, so one left behind would show up as
    // a mask.
    EXPECT_EQ(filtered(u"bad foo spam"), u"bad foo spam");
    EXPECT_FALSE(FilterWordManager::containUnableChar(u"x"));
}

// The one-scan filter against the word-by-word search of the oracle, on word lists full of
// overlaps, repeats, mask units, long words and "meranus", with the same random draws.
TEST_F(FilterWordManagerTest, OneScanGivesWhatTheWordByWordSearchGives) {
    // The inputs come from a generator of their own, so reseeding flash::Math for the masks does
    // not disturb them.
    std::mt19937 rng(20240611);
    const std::u16string wordUnits = u"abAB@#$~ meranusİı";
    const std::u16string textUnits = u"abAB@#$~%^&* meranusİı[]\t";
    // The length is drawn from 0 to most, so empty words and empty texts turn up as well.
    auto pick = [&](const std::u16string& units, size_t most) {
        std::u16string s(std::uniform_int_distribution<size_t>(0, most)(rng), u'a');
        for (auto& u : s) u = units[std::uniform_int_distribution<size_t>(0, units.size() - 1)(rng)];
        return s;
    };
    auto wordList = [&](size_t count) {
        std::u16string line;
        for (size_t i = 0; i < count; ++i) {
            if (i) line += u"|";
            // Of ten shapes one is a long run of "a", one is "anus", two are pieces of "meranus"
            // and six are random. The long runs matter because the mask left can be as short as 52
            // - 13 = 39 units. A piece from 5 on asks for three units and gets two, "us".
            const int shape = std::uniform_int_distribution<int>(0, 9)(rng);
            const size_t from = std::uniform_int_distribution<size_t>(0, 5)(rng);
            line += shape == 0   ? std::u16string(std::uniform_int_distribution<size_t>(38, 50)(rng), u'a')
                    : shape == 1 ? u"anus"
                    : shape <= 3 ? std::u16string(u"meranus").substr(from, 1 + from % 3)
                                 : pick(wordUnits, 4);
        }
        return line;
    };
    const EditionId editions[] = {EditionId::PortugueseA, EditionId::TurkishA, EditionId::PortugueseB};
    for (int round = 0; round < 300; ++round) {
        const EditionId id = editions[round % 3];
        start(id);
        // Has to come before words(), whose set-up is the filter's first use and reads the channel
        // names.
        language(u"chat.datas.getChatChannelName.TEAM:" + pick(u"abA@", 3));
        auto analyzer = words(u"", wordList(6), wordList(8));
        AgentFilterManager::Instance()->setup(wordList(3));
        // Trimming comes every fourth round and editions change every round, so over twelve rounds
        // each edition is met with and without it.
        const bool trim = round % 4 == 0;
        FilterWordManager::setFilterTrim(trim);

        // The oracle gets the lists as they stand after set-up, with the agent words behind the
        // chat words. Each mask takes a random draw, so another order of words could give other
        // masks.
        naive_filter::Lists lists;
        lists.channelWords = {u"", u"", manager::LanguageMgr::GetTranslation(u"chat.datas.getChatChannelName.TEAM")};
        lists.chatAndAgent = analyzer->words->texts();
        for (auto& w : AgentFilterManager::Instance()->agentFilter()->texts()) lists.chatAndAgent.push_back(w);
        lists.names = analyzer->nickNames->texts();
        lists.filterTrim = trim;
        // The edition's differences are passed to the oracle as plain flags, so it needs no
        // edition of its own.
        lists.sparesMeranus = edition::texts().filterSparesMeranus;
        lists.hasIgnoreList = edition::texts().filterHasIgnoreList;

        for (int line = 0; line < 40; ++line) {
            std::u16string text = pick(textUnits, 120);
            for (int m = line % 3; m > 0; --m)
                text.insert(std::uniform_int_distribution<size_t>(0, text.size())(rng), u"meranus");
            // The key is empty or a single unit, and even lines pass no list at all, which covers
            // the three ways to call the filter.
            const Keys ignore = {pick(u"ab@", 1)};
            const Keys* keys = line % 2 ? &ignore : nullptr;
            // Both sides start from the same seed, so a draw too many, too few or out of order
            // shows up as a different mask. With 40 lines a round, round * 1000 + line does not
            // repeat.
            const uint64_t seed = static_cast<uint64_t>(round) * 1000 + line;
            flash::Math::seedRandom(seed);
            const std::u16string expected = naive_filter::filterWrod(text, lists, keys);
            flash::Math::seedRandom(seed);
            ASSERT_EQ(filtered(text, keys), expected) << "round " << round << " text " << flash::toUtf8(text);
        }
    }
}
