/*
 * Exercises a list of entries that each carry the time they were recorded, in milliseconds. Lines
 * of entry, tab and time go in through parse and come out through serialize, while add and
 * noteFailure fill the list directly. Every call that stores or ages something takes the time as
 * an argument, so the results do not depend on the clock.
 */
#include "host/MissingList.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace host {

constexpr double kNow = 1700000000000;
constexpr double kDay = 86400000;

TEST(MissingList, ReadsLinesAndDropsWhatIsADayOld) {
    const std::u16string text = u"a.swf\t" + std::u16string(u"1699999990000") +  // 10 s ago
                                u"\nold.swf\t1699913600000"                        // exactly one day ago
                                u"\n\tnoentry\nbad.swf\tsoon\nnotab\nempty.swf\t"
                                u"\nb.swf\t1699999000000\nb.swf\t1699999500000"
                                u"\nfar.swf\t6.9e44\ninf.swf\tInfinity";  // times no date holds
    const MissingList list = MissingList::parse(text, kNow);
    // Only a.swf and b.swf are left; the two b.swf lines count as one entry. An age of
    // 1700000000000 - 1699913600000 = 86400000, exactly kDay, is already too old.
    EXPECT_EQ(list.size(), 2u);
    EXPECT_TRUE(list.contains(u"a.swf"));
    EXPECT_FALSE(list.contains(u"old.swf"));
    EXPECT_FALSE(list.contains(u"bad.swf"));
    EXPECT_FALSE(list.contains(u"empty.swf"));
    EXPECT_FALSE(list.contains(u"far.swf"));
    EXPECT_FALSE(list.contains(u"inf.swf"));
    // The later line for an entry wins.
    EXPECT_EQ(list.serialize().find(u"b.swf\t1699999500000") != std::u16string::npos, true);
}

TEST(MissingList, FileFormatRoundTrips) {
    MissingList list;
    EXPECT_TRUE(list.add(u"http://h/s1/a.swf", kNow));
    // A repeated entry reports false, so a caller can tell a new entry from a known one.
    EXPECT_FALSE(list.add(u"http://h/s1/a.swf", kNow + 5));
    list.add(u"x/b.png", kNow - 1);
    const std::u16string text = list.serialize();
    EXPECT_NE(text.back(), u'\n');  // no line break after the last line
    EXPECT_EQ(std::count(text.begin(), text.end(), u'\n'), 1);
    const MissingList back = MissingList::parse(text, kNow);
    // Only the sizes are compared, which leaves the order of the lines open.
    EXPECT_EQ(back.serialize().size(), text.size());
    EXPECT_TRUE(back.contains(u"http://h/s1/a.swf"));
    EXPECT_TRUE(back.contains(u"x/b.png"));
    // At this time b.png is exactly one day old and drops out, while a.swf is still at least one
    // millisecond short of it.
    EXPECT_EQ(MissingList::parse(text, kNow - 1 + kDay).size(), 1u);
}

TEST(MissingList, RelativeEntriesEndLongerAddresses) {
    MissingList list;
    list.add(u"res/a.swf", kNow);
    list.add(u"http://h/s1/abs.png", kNow);
    struct Case { std::u16string key; bool missing; };
    const std::vector<Case> cases = {
        {u"http://h/s1/res/a.swf", true},
        {u"http://h/s1/xres/a.swf", true},  // no "/" needs to stand before the entry
        {u"res/a.swf", true},
        {u"es/a.swf", false},
        {u"http://h/s1/abs.png", true},
        {u"http://other/http://h/s1/abs.png", false},  // an absolute entry matches only itself
        {u"http://h/s1/res/a.swf.bak", false},
    };
    for (const auto& c : cases) EXPECT_EQ(list.matches(c.key), c.missing) << std::string(c.key.begin(), c.key.end());
}

TEST(MissingList, AFailureNoteBecomesAnEntryOnTheNextFailure) {
    MissingList list;
    list.noteFailure(u"a.swf", kNow);
    EXPECT_FALSE(list.contains(u"a.swf"));
    // The first failure is stored under a prefixed key, so it does not yet count as missing.
    EXPECT_TRUE(list.contains(u"falha1|a.swf"));
    list.noteFailure(u"a.swf", kNow + 1);
    EXPECT_TRUE(list.contains(u"a.swf"));
    EXPECT_FALSE(list.contains(u"falha1|a.swf"));
}

TEST(MissingList, AnEmptyEntryIsNeverListed) {
    MissingList list;
    EXPECT_FALSE(list.add(u"", kNow));
    list.noteFailure(u"", kNow);
    EXPECT_EQ(list.size(), 0u);
    // An empty entry would be the ending of every address and so mark everything as missing.
    EXPECT_FALSE(list.matches(u"http://h/anything"));
}

}  // namespace host
