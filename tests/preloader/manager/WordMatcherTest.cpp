/*
 * Holds WordMatcher, which finds many words in one scan, against a plain search with one find per
 * word. expectSameAsPlainSearch builds a matcher, runs both over each text and compares the sorted
 * hits as well as the yes-or-no answer of containsAny. The random words and texts come from a
 * fixed seed, so a failure can be repeated.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "flash/core/Utf8.h"
#include "manager/WordMatcher.h"

using manager::WordMatcher;

namespace {

using Found = std::vector<std::pair<uint32_t, uint32_t>>;  // entry, start

// Sorting removes the order in which the matcher reports its hits, which these tests leave open.
Found sorted(const std::vector<WordMatcher::Hit>& hits) {
    Found out;
    for (const auto& h : hits) out.emplace_back(h.entry, h.start);
    std::sort(out.begin(), out.end());
    return out;
}

// Every occurrence of every entry, found the plain way.
Found everyOccurrence(const std::vector<std::u16string>& words, const std::u16string& text) {
    Found out;
    for (uint32_t e = 0; e < words.size(); ++e) {
        // An empty word would be found at each position; it counts as no hit, as in the matcher.
        if (words[e].empty()) continue;
        // The search moves on by one unit, not by the word's length, so overlaps count: "aa" is
        // found twice in "aaa".
        for (size_t at = text.find(words[e]); at != std::u16string::npos; at = text.find(words[e], at + 1))
            out.emplace_back(e, static_cast<uint32_t>(at));
    }
    std::sort(out.begin(), out.end());
    return out;
}

void expectSameAsPlainSearch(const std::vector<std::u16string>& words, const std::vector<std::u16string>& texts) {
    const WordMatcher matcher(words);
    for (const auto& text : texts) {
        std::vector<WordMatcher::Hit> hits;
        matcher.findAll(text, hits);
        const Found expected = everyOccurrence(words, text);
        ASSERT_EQ(sorted(hits), expected) << flash::toUtf8(text);
        ASSERT_EQ(matcher.containsAny(text), !expected.empty()) << flash::toUtf8(text);
    }
}

// The length may be 0, so empty words and texts take part. A unit listed several times is drawn
// more often.
std::u16string randomText(std::mt19937& rng, const std::u16string& units, size_t most) {
    std::u16string s(std::uniform_int_distribution<size_t>(0, most)(rng), u' ');
    for (auto& u : s) u = units[std::uniform_int_distribution<size_t>(0, units.size() - 1)(rng)];
    return s;
}

}  // namespace

TEST(WordMatcher, FindsOverlappingNestedAndRepeatedEntries) {
    // Hits carry the index in this list, so the duplicate he is reported as both 0 and 6, and the
    // empty entry 4 never. In the text, she starts at 1 and hers at 2. The long s must not match a
    // plain s, and the emoji, two units long, is reported at its first unit, 9.
    const std::vector<std::u16string> words = {u"he", u"she", u"his", u"hers", u"", u"e", u"he", u"ſ", u"\U0001F600"};
    const WordMatcher matcher(words);
    std::vector<WordMatcher::Hit> hits;
    matcher.findAll(u"ushers ſ \U0001F600", hits);
    EXPECT_EQ(sorted(hits), (Found{{0, 2}, {1, 1}, {3, 2}, {5, 3}, {6, 2}, {7, 7}, {8, 9}}));
    EXPECT_FALSE(WordMatcher().containsAny(u"anything"));
    EXPECT_FALSE(WordMatcher({u"", u""}).containsAny(u"anything"));
}

// Small alphabets fill the transition table; thousands of distinct units overflow it, and the
// matcher walks its edges and fail links instead. Both must find what the plain search finds.
TEST(WordMatcher, TabledAndUntabledFormsFindWhatThePlainSearchFinds) {
    std::mt19937 rng(7);
    const std::u16string latin = u"abcab a";
    std::vector<std::u16string> small;
    for (int i = 0; i < 60; ++i) small.push_back(randomText(rng, latin, 5));
    std::vector<std::u16string> texts;
    for (int i = 0; i < 300; ++i) texts.push_back(randomText(rng, latin, 80));
    expectSameAsPlainSearch(small, texts);

    std::u16string cjk;
    for (char16_t u = 0x4E00; u < 0x4E00 + 3000; ++u) cjk.push_back(u);
    std::vector<std::u16string> large;
    // These words are drawn from 3000 units and rarely share a beginning; the next 60 use just
    // four units, so they nest and overlap.
    for (int i = 0; i < 1500; ++i) large.push_back(randomText(rng, cjk, 3));
    for (int i = 0; i < 60; ++i) large.push_back(randomText(rng, cjk.substr(0, 4), 4));
    ASSERT_GT(1500 * 3000, static_cast<int>(WordMatcher::TABLE_CELLS));  // well past the table's size
    texts.clear();
    // The texts use the four crowded units, two more and 200 from further on, so that hits do
    // occur among so many units.
    for (int i = 0; i < 300; ++i) texts.push_back(randomText(rng, cjk.substr(0, 6) + cjk.substr(100, 200), 80));
    expectSameAsPlainSearch(large, texts);
}
