// The download cache, its expiry by key kind, the prune at start, clearing and size.
#include <fstream>

#include "SwfFixerFixture.h"
#include "flash/core/NumberText.h"

namespace host {

namespace {

class SwfFixerCache : public SwfFixerFixture {
protected:
    // cachePut only starts the write, and settle lets it finish. Tests that need the file on disk
    // go through here; those about unfinished writes call cachePut themselves.
    std::filesystem::path put(const std::u16string& key, const std::string& content) {
        fixer->cachePut(key, bytes(content));
        settle();
        return fixer->fileFor(key)->path();
    }
};

}  // namespace

TEST_F(SwfFixerCache, ExpiryOnReadByKeyKind) {
    struct Case { std::u16string key; double age; bool served; };
    // The part before the bar sets the limit. With "ttl" a file lasts three days: 71 hours is
    // served, 72 hours and a minute is not. With "ttl1" it lasts one day, between the 23 and 25
    // hours tried here. Other prefixes are still served after 29 days.
    const std::vector<Case> cases = {
        {u"ttl|http://h/s1/a.swf?v=1", 3 * kDay + kMinute, false},
        {u"ttl|http://h/s1/b.swf", 71 * kHour, true},
        {u"ttl1|http://h/s1/c.png", 25 * kHour, false},
        {u"ttl1|http://h/s1/d.png", 23 * kHour, true},
        {u"0123456789abcdef|http://h/s1/e.swf", 29 * kDay, true},
        {u"hash|http://h/s1/f_0a1b2c3d.png", 29 * kDay, true},
    };
    int64_t hits = 0, misses = 0, hitBytes = 0;
    for (const auto& c : cases) {
        const auto file = put(c.key, "content of " + flash::toUtf8(c.key));
        // The age is set after the write, which would otherwise give the file a fresh time.
        age(file, c.age);
        const auto got = fixer->cacheGet(c.key);
        EXPECT_EQ(got != nullptr, c.served) << flash::toUtf8(c.key);
        EXPECT_EQ(std::filesystem::exists(file), c.served) << "an expired file is deleted on read";
        if (got) {
            ++hits;
            // Hit bytes count the content handed out, not the larger file on disk.
            hitBytes += got->length();
        } else {
            ++misses;
        }
    }
    EXPECT_EQ(fixer->record().cacheHits, hits);
    EXPECT_EQ(fixer->record().cacheMiss, misses);
    EXPECT_EQ(fixer->record().cacheHitBytes, hitBytes);
}

// What a kill or a power cut can leave of a download, and damage on disk: each is a miss, the file
// goes, and the next download is stored and served again.
TEST_F(SwfFixerCache, ADamagedDownloadIsAMissAndIsFetchedAgain) {
    // A file that was never there is a miss too, which is why the count below starts at 1.
    EXPECT_EQ(fixer->cacheGet(u"ttl|http://h/none.swf"), nullptr);
    const std::string content(5000, 'd');
    const std::u16string key = u"hash|http://h/e_00000000.png";
    const auto file = put(key, content);
    std::ifstream in(file, std::ios::binary);
    const std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The file is longer than its content because a trailer follows it; the cases below damage one
    // or the other.
    ASSERT_GT(whole.size(), content.size());
    std::string flipped = whole;
    // Byte 100 lies within the content and the length stays right, so only a check of the content
    // itself can notice this.
    flipped[100] ^= 1;
    std::string longer = whole;
    // Here the content is whole and just the trailer disagrees, which is enough for a miss.
    longer[content.size() + 4] ^= 1;  // the recorded length
    struct Case { const char* what; std::string onDisk; };
    const std::vector<Case> cases = {
        {"empty", ""},
        {"cut at half", whole.substr(0, whole.size() / 2)},
        {"cut before the trailer", content},
        {"last byte lost", whole.substr(0, whole.size() - 1)},
        {"a byte changed", flipped},
        {"wrong recorded length", longer},
    };
    int64_t misses = 1;
    for (const auto& c : cases) {
        // The stream is a temporary that closes at the end of this statement, so the damaged bytes
        // are on disk before the read.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.onDisk;
        EXPECT_EQ(fixer->cacheGet(key), nullptr) << c.what;
        EXPECT_EQ(fixer->record().cacheMiss, ++misses) << c.what;
        EXPECT_FALSE(std::filesystem::exists(file)) << c.what << ": deleted";
        put(key, content);
        const auto got = fixer->cacheGet(key);
        ASSERT_NE(got, nullptr) << c.what;
        EXPECT_EQ(std::string(got->bytes().begin(), got->bytes().end()), content);
    }
    // Each of the six cases ends in one good read, so there are six hits and 6 * 5000 = 30000
    // bytes.
    EXPECT_EQ(fixer->record().cacheHits, int64_t(cases.size()));
    EXPECT_EQ(fixer->record().cacheHitBytes, int64_t(cases.size() * content.size()));
}

TEST_F(SwfFixerCache, LargeDownloadsAreLoggedInWholeKbWithoutTheirQuery) {
    for (const size_t size : {size_t(262143), size_t(262144), size_t(262145)})
        fixer->cachePut(u"ttl|http://h/s1/big" + flash::intToString(int64_t(size)) + u".swf?user=u&key=secret",
                           flash::utils::ByteArray::fromBytes(flash::utils::Bytes(size, 7)));
    settle();
    // Logging starts at 256 * 1024 = 262144 bytes, so the first size stays silent. Sizes round up:
    // one byte more already reads as 257 KB. The address is cut at the question mark, which keeps
    // the user and key values out of the log.
    EXPECT_EQ(logged, (std::vector<std::u16string>{u"baixou 256 KB: http://h/s1/big262144.swf",
                                                   u"baixou 257 KB: http://h/s1/big262145.swf"}));
    fixer->cachePut(u"ttl|http://h/s1/none.swf", flash::create<flash::utils::ByteArray>());
    settle();
    // An empty download is not stored, so it cannot be served later as if it were the file.
    EXPECT_FALSE(fixer->fileFor(u"ttl|http://h/s1/none.swf")->exists());
}

TEST_F(SwfFixerCache, OverlappingWritesOfOneKeyLeaveOneWholeFile) {
    const std::u16string key = u"ttl|http://h/s1/twice.swf";
    fixer->cachePut(key, bytes(std::string(5000, 'a')));
    fixer->cachePut(key, bytes(std::string(3000, 'b')));
    EXPECT_FALSE(fixer->fileFor(key)->exists()) << "nothing is in place before a write has closed";
    settle();
    const auto got = fixer->cacheGet(key);
    ASSERT_NE(got, nullptr);
    const std::string content(got->bytes().begin(), got->bytes().end());
    // Either write may finish last, so both contents are accepted; a mix of the two, such as 3000
    // b followed by 2000 a, is not.
    EXPECT_TRUE(content == std::string(5000, 'a') || content == std::string(3000, 'b'));
    for (const auto& entry : std::filesystem::recursive_directory_iterator(storage.path()))
        EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
}

TEST_F(SwfFixerCache, DeleteIgnoresWhatIsNotThere) {
    const auto file = put(u"abc|http://h/x.swf", "x");
    fixer->cacheDel(u"abc|http://h/x.swf");
    EXPECT_FALSE(std::filesystem::exists(file));
    // Deleting a second time, or with an empty key, must pass quietly, so callers need not check
    // first.
    fixer->cacheDel(u"abc|http://h/x.swf");
    fixer->cacheDel(u"");
}

TEST_F(SwfFixerCache, PruneRemovesOldFilesAndEveryLeftoverTemporaryFile) {
    const auto old = put(u"abc|http://h/old.swf", "old");
    const auto young = put(u"abc|http://h/young.swf", "young");
    age(old, 30 * kDay + kMinute);
    age(young, 29 * kDay);
    const auto folder = old.parent_path();
    // Three names that look alike: the first ends in .tmp and goes although it is new, the second
    // only has .tmp in the middle and stays, and the third goes because of its age of 31 days.
    std::ofstream(folder / "left.swf.7.tmp") << "partial";
    std::ofstream(folder / "name.tmp.kept") << "kept";
    std::ofstream(folder / "old.tmp.gone") << "gone";
    age(folder / "old.tmp.gone", 31 * kDay);
    fixer->pruneOld();
    EXPECT_FALSE(std::filesystem::exists(old));
    EXPECT_TRUE(std::filesystem::exists(young));
    EXPECT_FALSE(std::filesystem::exists(folder / "left.swf.7.tmp"));
    EXPECT_TRUE(std::filesystem::exists(folder / "name.tmp.kept"));
    EXPECT_FALSE(std::filesystem::exists(folder / "old.tmp.gone"));
    EXPECT_TRUE(std::filesystem::is_directory(folder)) << "folders stay";
    // The three are old.swf, the temporary file and old.tmp.gone.
    EXPECT_EQ(logged.back(), u"cache: 3 arquivos antigos apagados");
    logged.clear();
    fixer->pruneOld();
    // A prune that finds nothing to delete writes no log line.
    EXPECT_TRUE(logged.empty());
}

TEST_F(SwfFixerCache, SizeAndClearing) {
    EXPECT_EQ(fixer->cacheSize(), 0);
    put(u"abc|http://h/a.swf", std::string(1000, 'a'));
    put(u"abc|http://h/b.swf", std::string(234, 'b'));
    fixer->markMissing(u"res/gone.png");
    const double withList = fixer->cacheSize();
    // The contents alone make 1000 + 234 = 1234 bytes, and the trailers on disk come on top.
    EXPECT_GT(withList, 1234);
    fixer->cacheGet(u"abc|http://h/a.swf");
    EXPECT_TRUE(fixer->clearCache());
    EXPECT_EQ(fixer->cacheSize(), 0);
    // Clearing also forgets the missing entries. The entry was relative, and the full address
    // asked for here ends with it.
    EXPECT_FALSE(fixer->isMissing(u"http://h/s1/res/gone.png"));
    EXPECT_EQ(fixer->record().cacheHits, 1) << "counters stay";
}

}  // namespace host

namespace host {

// A write left by a run whose player has gone can never close: it is not waited for.
TEST(CacheFilesWrites, AWriteWhosePlayerHasGoneIsNoLongerInFlight) {
    // Declared outside the block, so the folder outlives the player that writes into it.
    testsupport::TempDir storage;
    {
        flash::Player gone;
        flash::filesystem::File::setStorageRoot(storage.path());
        const CacheStore store;
        store.writeLater(store.fileFor(u"hash|http://h/left.swf"), flash::utils::Bytes(100, 1));
        // Nothing lets the write finish, so it is still open when the player is destroyed at the
        // end of this block.
        EXPECT_EQ(CacheFiles::writesInFlight(), 1u);
    }
    EXPECT_EQ(CacheFiles::writesInFlight(), 0u);
}

}  // namespace host
