// The list of addresses missing on the server across runs, and the queue's log hooks.
#include <fstream>
#include <sstream>

#include "SwfFixerFixture.h"

namespace host {

namespace {

class SwfFixerMissing : public SwfFixerFixture {
protected:
    // Reads in binary mode so that the comparisons see the exact bytes, tab included. A file that
    // can't be opened gives an empty string.
    std::string missingFile() const {
        std::ifstream in(storage.path() / "gamecache" / "missing.txt", std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

}  // namespace

TEST_F(SwfFixerMissing, ListedPathsAreWrittenAndReadNextRun) {
    fixer->markMissing(u"res/a.swf?v=3");
    fixer->markMissing(u"res/a.swf");  // listed already: no change
    const std::string file = missingFile();
    // One entry is the path without its query, a tab and the held clock in whole milliseconds. The
    // second call adds neither a line nor a duplicate, since both spellings reduce to res/a.swf.
    EXPECT_EQ(file, "res/a.swf\t" + std::to_string(static_cast<int64_t>(now)));
    restart();
    // The entry was listed as a relative path, yet a full address matches it: server, s1 folder
    // and query are left out of the comparison.
    EXPECT_TRUE(fixer->isMissing(u"http://h/s1/res/a.swf?rnd=9"));
    EXPECT_EQ(logged, std::vector<std::u16string>{u"pulando arquivo que não existe no servidor: http://h/s1/res/a.swf"});
    restart();
    // Exactly 24 hours is already too old; the entry doesn't need to be past the limit.
    now += 24 * kHour;  // a day later the entry is dropped when the list is read
    EXPECT_FALSE(fixer->isMissing(u"http://h/s1/res/a.swf"));
}

TEST_F(SwfFixerMissing, OnlyTheFirstThreeSkipsOfARunAreLogged) {
    fixer->markMissing(u"http://h/s1/x.png");
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(fixer->isMissing(u"http://h/s1/x.png"));
    // The counter goes on after the log falls silent: five skips counted, three lines written.
    EXPECT_EQ(fixer->record().missingSkipped, 5);
    EXPECT_EQ(logged.size(), 3u);
    EXPECT_FALSE(fixer->isMissing(u""));
}

TEST_F(SwfFixerMissing, RepeatedFinalFailuresBecomeAMissingEntryInTheNextRun) {
    const std::u16string path = u"res/flaky.swf";
    fixer->loadFail(path, 500);
    fixer->loadFail(path, 500);  // the same run notes it once
    // A first failing run leaves a note with its count in front of the path, and this is not yet a
    // missing entry, as the next check shows.
    EXPECT_EQ(missingFile(), "falha1|res/flaky.swf\t" + std::to_string(static_cast<int64_t>(now)));
    EXPECT_FALSE(fixer->isMissing(u"http://h/s1/res/flaky.swf"));

    restart();
    now += 2 * kHour;
    // The status may differ between runs: 500 in the first and 0 here still add up to two failing
    // runs.
    fixer->loadFail(path, 0);
    EXPECT_TRUE(fixer->isMissing(u"http://h/s1/res/flaky.swf")) << "its first attempt now fails at once";
    // Known missing and without a status: nothing more is logged.
    logged.clear();
    fixer->loadFail(path, 0);
    EXPECT_TRUE(logged.empty());

    restart();
    // The day is counted from the listing in the second run, not from the first failure two hours
    // earlier.
    now += 25 * kHour;
    EXPECT_FALSE(fixer->isMissing(u"http://h/s1/res/flaky.swf")) << "tried again a day after the listing";
}

TEST_F(SwfFixerMissing, LogHooksWriteKbAndNeverTheQuery) {
    // 300000 / 1024 is 292.97, logged as 293 KB. The next two calls log nothing: 262143 is one
    // byte short of 256 KB, and -1 is an unknown size.
    fixer->dlLog(u"res/a.swf?user=u&key=k", 300000);
    fixer->dlLog(u"res/small.swf", 262143);
    fixer->dlLog(u"res/none.swf", -1);
    fixer->dlTrace(u"res/b.swf", -1);
    // dlTrace has no lower limit and rounds up, so 1025 bytes become 2 KB, while the -1 above is
    // written as 0 KB.
    fixer->dlTrace(u"res/c.swf?key=k", 1025);
    fixer->loadFail(u"res/d.swf?key=k", 404);
    // With status 0 the bracketed number is left out of the line.
    fixer->loadFail(u"res/e.swf", 0);
    EXPECT_EQ(logged, (std::vector<std::u16string>{
                          u"baixou 293 KB (sem cache): res/a.swf",
                          u"baixou 0 KB: res/b.swf",
                          u"baixou 2 KB: res/c.swf",
                          u"FALHOU download (404): res/d.swf",
                          u"FALHOU download: res/e.swf",
                      }));
}

}  // namespace host
