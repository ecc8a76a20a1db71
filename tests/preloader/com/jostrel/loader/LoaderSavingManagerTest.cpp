/*
 * Drives the loader's file cache through its static interface and checks what lands in a temporary
 * storage folder, what a later run reads back, and when a file must be fetched again. The cache
 * keeps an index that maps an address's key to its version, plus one store per file for the bytes.
 * Files pass through a queue that is written as the player runs frames, so tests queue, run
 * frames, then look. The cache, the shared objects and the running edition are global state, which
 * the fixture resets around each test. Saving needs a run that found an index at setup, so nearly
 * all tests begin with cachingRun().
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "com/jostrel/loader/LoaderSavingManager.h"
#include "edition/Editions.h"
#include "edition/RunningPreloader.h"
#include "flash/core/Error.h"
#include "flash/core/Player.h"
#include "flash/core/Trace.h"
#include "flash/core/Utf8.h"
#include "flash/filesystem/File.h"
#include "flash/net/SharedObject.h"
#include "flash/net/SharedObjectCodec.h"
#include "flash/utils/Dictionary.h"
#include "flash/xml/XML.h"
#include "preloader/com/jostrel/PreloaderDomain.h"
#include "support/TestPaths.h"

using com::jostrel::loader::LoaderSavingManager;
using edition::EditionId;
using flash::Value;
using flash::net::SharedObject;
using Store = LoaderSavingManager;

namespace {

class LoaderSavingManagerTest : public ::testing::Test {
protected:
    // The storage root must be set before any store is opened, and forgetAll() drops stores an
    // earlier test left in memory. The members are already built when this body runs, so
    // storage.path() is valid here.
    LoaderSavingManagerTest() {
        flash::filesystem::File::setStorageRoot(storage.path());
        SharedObject::forgetAll();
        run(EditionId::PortugueseA);
    }
    // Flush policies and trace sinks set by tests capture local variables by reference, so they
    // must be removed before another test can trigger them. The base edition is started again to
    // leave the process as other suites expect a default.
    ~LoaderSavingManagerTest() override {
        SharedObject::setFlushPolicy(nullptr);
        SharedObject::forgetAll();
        flash::setTraceSink(nullptr);
        edition::RunningPreloader::start(edition::Editions::base());
    }

    // A new run of the app: the stores read from disk again.
    void run(EditionId id) {
        // Without this a store held in memory would answer for the file on disk, and a "new run"
        // would prove nothing about what was saved.
        SharedObject::forgetAll();
        edition::RunningPreloader::start(edition::Editions::get(id));
    }
    // A run that finds an index: a first run writes one, the second caches.
    void cachingRun(EditionId id = EditionId::PortugueseA) {
        run(id);
        Store::setup();
        run(id);
        Store::setup();
        // An ASSERT in a helper leaves only the helper; the calling test goes on and fails at its
        // own checks.
        ASSERT_TRUE(Store::cacheAble());
    }
    // Starts the save loop explicitly, because a short queue does not start writing by itself,
    // then runs the player until nothing is left to save. The limit turns a stuck loop into a
    // failure instead of a hang.
    void saveAll() {
        Store::saveFilesToLocal();
        ASSERT_TRUE(player.runUntil([] { return !Store::hasFileToSave(); }, 60000));
    }
    // The file of the store that holds the address's bytes.
    std::filesystem::path fileOf(const std::u16string& address) const {
        // The file is named after the key, not the address, so "ui/a.png" is looked up as
        // "ui-a-png.sd.sol".
        return SharedObject::folder()->path() / (flash::toUtf8(Store::keyOf(address)) + ".sol");
    }
    static std::shared_ptr<flash::utils::ByteArray> bytes(const std::string& s) {
        return flash::utils::ByteArray::fromBytes(std::span(reinterpret_cast<const uint8_t*>(s.data()), s.size()));
    }
    static std::string text(const std::shared_ptr<flash::utils::ByteArray>& b) {
        return b ? std::string(b->bytes().begin(), b->bytes().end()) : std::string("<none>");
    }
    // Returns the live index object, not a copy: tests write entries into it with setDynamic() and
    // the cache sees them at once. Call it only after a setup has put an index there.
    static std::shared_ptr<flash::Object> index() {
        return SharedObject::getLocal(Store::INDEX_STORE, Value(u"/"))->data()->getProperty(u"data").toObject();
    }

    testsupport::TempDir storage;
    flash::Player player;
};

TEST_F(LoaderSavingManagerTest, AFirstRunQueuesNothingAndTheNextRunCaches) {
    Store::setup();
    EXPECT_FALSE(Store::cacheAble());
    // Caching is still off, since this run found no index, so the call is ignored rather than
    // queued for later.
    Store::cacheFile(u"ui/a.png", bytes("a"), u"m");
    EXPECT_EQ(Store::waitingSaves(), 0u);
    EXPECT_FALSE(Store::loadCachedFile(u"ui/a.png", u"m"));
    EXPECT_FALSE(Store::checkIsCached(u"ui/a.png"));

    run(EditionId::PortugueseA);
    Store::setup();
    Store::setup();  // later calls change nothing
    EXPECT_TRUE(Store::cacheAble());
    // The same call as in the first run now queues, which shows that only the index found at setup
    // made the difference.
    Store::cacheFile(u"ui/a.png", bytes("a"), u"m");
    EXPECT_EQ(Store::waitingSaves(), 1u);
}

// Each case takes two runs: the first sets the switch before setup, the second shows whether an
// index was left behind. The index file must exist exactly when the switch was open.
TEST_F(LoaderSavingManagerTest, WithTheSwitchOffSetupWritesNothing) {
    struct Case {
        EditionId edition;
        std::u16string runtime;  // the version text that the Turkish edition tests; "" sets the switch directly
        bool open;
    };
    for (const auto& c : std::vector<Case>{{EditionId::TurkishA, u"AND 21,0,0,104", false},
                                           {EditionId::TurkishA, u"AND 22,0,0,1", true},
                                           {EditionId::PortugueseA, u"", false},
                                           {EditionId::PortugueseA, u"", true}}) {
        // Removes the index of the previous case; otherwise a closed case after an open one would
        // find it and seem to cache.
        std::filesystem::remove_all(SharedObject::folder()->path());
        run(c.edition);
        // The Portuguese edition has no checkOpen_shared(), so its cases leave the version text
        // empty and set the switch directly.
        if (c.runtime.empty())
            Store::setOPEN_SHARED(c.open);
        else
            Store::checkOpen_shared(c.runtime);
        Store::setup();
        EXPECT_EQ(std::filesystem::exists(SharedObject::folder()->path() / "quillon" / "files.sol"), c.open)
            << flash::toUtf8(c.runtime) << " " << c.open;
        // The next run finds an index only where this one wrote it.
        run(c.edition);
        Store::setup();
        EXPECT_EQ(Store::cacheAble(), c.open) << flash::toUtf8(c.runtime) << " " << c.open;
    }
}

// The queue must hold more than 200 files before writing starts unasked. With 200 a frame changes
// nothing; the 201st file starts the loop, and the next two frames bring the count to 200 and then
// 199.
TEST_F(LoaderSavingManagerTest, Saves201StartWritingOneFilePerFrameThatLaterRunsRead) {
    cachingRun();
    for (int i = 0; i < 200; ++i) Store::cacheFile(u"f/" + flash::fromUtf8(std::to_string(i)) + u".dat", bytes("x"), u"m");
    player.runFrame();
    EXPECT_EQ(Store::waitingSaves(), 200u);  // not above the threshold: nothing writes yet
    Store::cacheFile(u"f/last.dat", bytes("last"), u"m");
    EXPECT_TRUE(Store::hasFileToSave());
    player.runFrame();
    EXPECT_EQ(Store::waitingSaves(), 200u);
    player.runFrame();
    EXPECT_EQ(Store::waitingSaves(), 199u);
    // The first file queued is already on disk after two frames, so the queue is written oldest
    // first.
    EXPECT_TRUE(std::filesystem::exists(fileOf(u"f/0.dat")));
    ASSERT_TRUE(player.runUntil([] { return !Store::hasFileToSave(); }, 60000));
    EXPECT_EQ(Store::waitingSaves(), 0u);

    // A fresh run answers from disk alone, so both the index entry and the bytes must have been
    // written.
    run(EditionId::PortugueseA);
    Store::setup();
    EXPECT_EQ(text(Store::loadCachedFile(u"f/last.dat", u"m")), "last");
    EXPECT_TRUE(Store::checkIsCached(u"f/7.dat"));
}

// An entry is served only when the md5 asked for equals the one it was saved with. A mismatch is
// not just a miss: it removes the entry.
TEST_F(LoaderSavingManagerTest, AnEntryServesOnlyItsOwnVersion) {
    cachingRun();
    Store::cacheFile(u"ui/x.png", bytes("X1"), u"x");
    Store::cacheFile(u"ui/q.png", bytes("Q"), u"quillon");
    Store::cacheFile(u"ui/e.png", bytes("E"), u"");
    saveAll();
    EXPECT_EQ(text(Store::loadCachedFile(u"ui/x.png", u"x")), "X1");
    EXPECT_EQ(text(Store::loadCachedFile(u"ui/q.png", u"quillon")), "Q");
    // A file saved without md5 is never served, and is queued again by every later fetch.
    EXPECT_FALSE(Store::loadCachedFile(u"ui/e.png", u""));
    Store::cacheFile(u"ui/e.png", bytes("E"), u"");
    // Only e.png waits here, since saveAll() emptied the queue before.
    EXPECT_EQ(Store::waitingSaves(), 1u);
    // Another version drops the entry; the next fetch queues the file again.
    EXPECT_FALSE(Store::loadCachedFile(u"ui/x.png", u"y"));
    EXPECT_FALSE(Store::checkIsCached(u"ui/x.png"));
    // Even the version it was saved with misses now, because the lookup with "y" has already
    // dropped the entry.
    EXPECT_FALSE(Store::loadCachedFile(u"ui/x.png", u"x"));
    Store::cacheFile(u"ui/x.png", bytes("X2"), u"y");
    // The two are e.png from above and the new x.png; the calls below must leave this count as it
    // is.
    EXPECT_EQ(Store::waitingSaves(), 2u);
    // Known keys and empty bytes queue nothing.
    Store::cacheFile(u"ui/q.png", bytes("Q2"), u"quillon");
    Store::cacheFile(u"ui/z.png", bytes(""), u"z");
    Store::cacheFile(u"ui/z.png", nullptr, u"z");
    EXPECT_EQ(Store::waitingSaves(), 2u);
}

// While a file waits in the queue it is served from there without comparing md5. The bytes are
// changed after each hand-over, to prove that the queue, the caller and the store share no buffer.
TEST_F(LoaderSavingManagerTest, QueuedFilesAreServedBeforeTheyAreWrittenAndBytesPassByValue) {
    cachingRun();
    auto given = bytes("original");
    Store::cacheFile(u"ui/a.swf", given, u"m1");
    // Changes the caller's buffer after queueing; a queue that kept the reference would serve
    // "Xriginal".
    given->mutableBytes()[0] = 'X';
    EXPECT_TRUE(Store::checkIsCached(u"ui/a.swf"));
    auto served = Store::loadCachedFile(u"ui/a.swf", u"any other md5");
    EXPECT_EQ(text(served), "original");
    served->mutableBytes()[0] = 'Y';
    saveAll();
    auto stored = Store::loadCachedFile(u"ui/a.swf", u"m1");
    EXPECT_EQ(text(stored), "original");
    stored->mutableBytes()[0] = 'Z';  // whatever a consumer does to its copy
    EXPECT_EQ(text(Store::loadCachedFile(u"ui/a.swf", u"m1")), "original");
}

// A file's store that stayed in memory would serve its old bytes after the file on disk changed.
TEST_F(LoaderSavingManagerTest, ASavedOrServedFileIsNotHeldOnceItsCopyIsHandedOn) {
    cachingRun();
    // Replaces the store's file behind the cache's back, encoded like a real store with the bytes
    // under "data". The stream is a temporary, so it is flushed and closed at the end of the
    // statement, before the next load reads the file.
    const auto rewriteOnDisk = [this](const std::string& content) {
        auto record = flash::newObject({{u"data", Value(bytes(content))}});
        const auto encoded = flash::net::SharedObjectCodec::encode(*record);
        std::ofstream(fileOf(u"ui/big.swf"), std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(encoded.data()), static_cast<std::streamsize>(encoded.size()));
    };
    Store::cacheFile(u"ui/big.swf", bytes("saved"), u"m");
    saveAll();
    rewriteOnDisk("after the save");
    // Getting the old text "saved" would mean the store had stayed in memory after the save; the
    // second rewrite checks the same after serving.
    EXPECT_EQ(text(Store::loadCachedFile(u"ui/big.swf", u"m")), "after the save");
    rewriteOnDisk("after serving");
    EXPECT_EQ(text(Store::loadCachedFile(u"ui/big.swf", u"m")), "after serving");
}

// A key has two parts: the address with its separators turned into dashes, then a dot and one
// letter per dash telling what stood there. The letters are s for slash, d for dot, h for hyphen,
// c for colon and p for pipe.
TEST_F(LoaderSavingManagerTest, KeysDropAPlainSchemeAndHostDashTheRestAndMarkWhatEachDashWas) {
    struct Case {
        std::u16string address, key;
    };
    for (const auto& c : std::vector<Case>{{u"http://res.example:8080/ui/a.png?v=1", u"ui-a-png.sd"},
                                           {u"HTTP://10.0.0.1/ui/a.png", u"ui-a-png.sd"},
                                           {u"http://a|b_c/x/y.swf", u"x-y-swf.sd"},
                                           {u"https://res.example/ui/a.png", u"https---res-example-ui-a-png.cssdssd"},
                                           {u"http://my-host/ui/a.png", u"http---my-host-ui-a-png.csshssd"},
                                           {u"ui/pt/swf/mainloading.swf", u"ui-pt-swf-mainloading-swf.sssd"},
                                           {u"x/http://h/y.png", u"x-y-png.sd"},
                                           {u"http:///a.png", u"http----a-png.csssd"},
                                           {u"http://h/res/a-b.png", u"res-a-b-png.shd"},
                                           {u"http://h/res/a/b.png", u"res-a-b-png.ssd"},
                                           {u"a|b:c", u"a-b-c.pc"},
                                           {u"version", u"version."}})
        EXPECT_EQ(Store::keyOf(c.address), c.key) << flash::toUtf8(c.address);
}

// Both addresses dash to "res-a-b-png"; only the marks "shd" and "ssd" keep their entries and
// stores apart.
TEST_F(LoaderSavingManagerTest, AddressesThatDashAlikeKeepTheirOwnFilesAndAnOldKeyIsAMiss) {
    cachingRun();
    Store::cacheFile(u"http://h/res/a-b.png", bytes("hyphen"), u"m");
    Store::cacheFile(u"http://h/res/a/b.png", bytes("folder"), u"m");
    EXPECT_EQ(Store::waitingSaves(), 2u);
    saveAll();
    run(EditionId::PortugueseA);
    Store::setup();
    EXPECT_EQ(text(Store::loadCachedFile(u"http://h/res/a-b.png", u"m")), "hyphen");
    EXPECT_EQ(text(Store::loadCachedFile(u"http://h/res/a/b.png", u"m")), "folder");

    // An entry and a store under a key of the older form, all dashes: never found, the file is fetched anew.
    index()->setDynamic(u"res-c-png", Value(u"m"));
    auto old = SharedObject::getLocal(u"res-c-png", Value(u"/"));
    old->data()->setProperty(u"data", Value(bytes("stale")));
    old->flush();
    EXPECT_FALSE(Store::checkIsCached(u"res/c.png"));
    EXPECT_FALSE(Store::loadCachedFile(u"res/c.png", u"m"));
    Store::cacheFile(u"res/c.png", bytes("fresh"), u"m");
    // The old entry does not count as known, so the fresh file is queued under its own key.
    EXPECT_EQ(Store::waitingSaves(), 1u);
}

TEST_F(LoaderSavingManagerTest, StoreNamesFromAddressesStayInsideTheStoresFolder) {
    cachingRun();
    // Dots and slashes become dashes, so this name cannot climb out of the folder:
    // "../../outside.png" turns into a single flat file name, which is written normally.
    Store::cacheFile(u"http://h/../../outside.png", bytes("a"), u"m");
    // Backslashes are not among the separators turned into dashes; this is the name the store
    // refuses.
    Store::cacheFile(u"..\\..\\evil.png", bytes("b"), u"m");
    Store::cacheFile(u"ok.png", bytes("c"), u"m");
    Store::saveFilesToLocal();
    // The result is left unchecked, unlike in saveAll(), because the refused name can end the loop
    // while files still wait.
    player.runUntil([] { return !Store::hasFileToSave() && Store::waitingSaves() == 0; }, 2000);
    // The refused name stopped the loop once; the next call writes the rest.
    Store::saveFilesToLocal();
    player.runUntil([] { return !Store::hasFileToSave(); }, 2000);
    EXPECT_TRUE(std::filesystem::exists(fileOf(u"http://h/../../outside.png")));
    EXPECT_TRUE(std::filesystem::exists(fileOf(u"ok.png")));
    for (const auto& entry : std::filesystem::recursive_directory_iterator(storage.path()))
        EXPECT_EQ(entry.path().string().find(storage.path().string()), 0u);
    EXPECT_FALSE(std::filesystem::exists(storage.path().parent_path() / "evil-png.sol"));
    EXPECT_FALSE(Store::loadCachedFile(u"..\\..\\evil.png", u"m"));
}

// Turning caching off cuts the queue of five down to its first file, which the running loop still
// writes. The other four are lost.
TEST_F(LoaderSavingManagerTest, TurningCachingOffKeepsTheOldestSaveForTheRunningLoop) {
    cachingRun();
    for (const char16_t* name : {u"a.png", u"b.png", u"c.png", u"d.png", u"e.png"}) Store::cacheFile(name, bytes("x"), u"m");
    Store::saveFilesToLocal();
    Store::setCacheAble(false);
    EXPECT_EQ(Store::waitingSaves(), 1u);
    // Reports false although one file still waits, because caching is off; waitingSaves() is the
    // one to ask here.
    EXPECT_FALSE(Store::hasFileToSave());
    player.runFrame();
    player.runFrame();
    EXPECT_EQ(Store::waitingSaves(), 0u);
    EXPECT_TRUE(std::filesystem::exists(fileOf(u"a.png")));
    EXPECT_FALSE(std::filesystem::exists(fileOf(u"b.png")));
}

// checkCloseShardObject() asks for storage and returns 0 when refused, 1 when the answer is
// pending and 2 when the flush went through at once. A pending request sends SO_OPEN first, and
// its later answer sends SO_FAILED or SO_SUCCESS and switches caching off or on.
TEST_F(LoaderSavingManagerTest, TwoRefusalsTurnCachingOffAndAGrantTurnsItOn) {
    cachingRun();
    std::vector<std::u16string> events;
    auto dispatcher = Store::eventDispatcher();
    for (const auto& type : {Store::SO_OPEN, Store::SO_FAILED, Store::SO_SUCCESS})
        dispatcher->addEventListener(type, [&events](flash::events::Event& e) { events.push_back(e.type()); });
    // Refuses only the request of FLUSH_SIZE, so ordinary flushes of the index and of file stores
    // still succeed.
    SharedObject::setFlushPolicy([](const SharedObject&, int32_t size) {
        return size == Store::FLUSH_SIZE ? SharedObject::FlushAnswer::PendingThenRefused : SharedObject::FlushAnswer::Flushed;
    });
    EXPECT_EQ(Store::checkCloseShardObject(), 1);
    // The answer to a pending flush arrives while the player runs, so the second event cannot be
    // expected straight after the call.
    player.runUntil([&] { return events.size() >= 2; }, 1000);
    EXPECT_EQ(events, (std::vector<std::u16string>{Store::SO_OPEN, Store::SO_FAILED}));
    EXPECT_FALSE(Store::cacheAble());

    events.clear();
    SharedObject::setFlushPolicy([](const SharedObject&, int32_t) { return SharedObject::FlushAnswer::PendingThenGranted; });
    EXPECT_EQ(Store::checkCloseShardObject(), 1);
    player.runUntil([&] { return events.size() >= 2; }, 1000);
    EXPECT_EQ(events, (std::vector<std::u16string>{Store::SO_OPEN, Store::SO_SUCCESS}));
    EXPECT_TRUE(Store::cacheAble());

    SharedObject::setFlushPolicy([](const SharedObject&, int32_t) { return SharedObject::FlushAnswer::Refused; });
    events.clear();
    EXPECT_EQ(Store::checkCloseShardObject(), 0);
    // An outright refusal is reported during the call itself: no frame has run, and there is no
    // SO_OPEN because nothing was pending.
    EXPECT_EQ(events, std::vector<std::u16string>{Store::SO_FAILED});
    SharedObject::setFlushPolicy(nullptr);
    EXPECT_EQ(Store::checkCloseShardObject(), 2);
}

// While the storage request is pending the loop keeps its file and tries again on later frames, so
// nothing is lost or skipped.
TEST_F(LoaderSavingManagerTest, AWaitingFlushHoldsTheSaveLoopFrameByFrame) {
    cachingRun();
    Store::cacheFile(u"a.png", bytes("x"), u"m");
    bool consent = false;
    // The policy reads consent by reference, so the test can change the answer between frames
    // without setting a new policy.
    SharedObject::setFlushPolicy([&consent](const SharedObject&, int32_t size) {
        return size == Store::FLUSH_SIZE && !consent ? SharedObject::FlushAnswer::PendingThenGranted
                                                     : SharedObject::FlushAnswer::Flushed;
    });
    Store::saveFilesToLocal();
    for (int i = 0; i < 3; ++i) player.runFrame();
    EXPECT_EQ(Store::waitingSaves(), 1u);
    consent = true;
    player.runFrame();
    EXPECT_EQ(Store::waitingSaves(), 0u);
}

// The index's level decides what an update from fromv to tov does. Below fromv too much was missed
// and the index is emptied (2 for 3 to 5); from fromv up to but not including tov only matching
// entries go (4); at tov or above nothing changes (5 and 6). The level rises to tov and never
// falls, so 6 stays 6. An update from 5 to 5 does nothing, even at level 0.
TEST_F(LoaderSavingManagerTest, UpdatesEmptyOrPruneTheIndexByLevel) {
    struct Case {
        int32_t level, fromv, tov;
        bool emptied, pruned;
        int32_t levelAfter;
    };
    for (const auto& c : std::vector<Case>{{2, 3, 5, true, false, 5},
                                           {4, 3, 5, false, true, 5},
                                           {5, 3, 5, false, false, 5},
                                           {6, 3, 5, false, false, 6},
                                           {0, 5, 5, false, false, 0}}) {
        // Each case needs an index at level 0, so both the stores in memory and the files on disk
        // must go first.
        SharedObject::forgetAll();
        std::filesystem::remove_all(SharedObject::folder()->path());
        cachingRun();
        // Brings the fresh index to the wanted level. Starting from 0 it does not count as having
        // missed updates, and without patterns it removes nothing.
        if (c.level > 0) Store::applyUpdate(0, c.level, {});
        Store::cacheFile(u"ui/pt/swf/mainloading.swf", bytes("m"), u"m");
        Store::cacheFile(u"ui/pt/xml/xml.png", bytes("x"), u"x");
        saveAll();
        Store::applyUpdate(c.fromv, c.tov, {u"ui/pt/swf/*.swf"});
        EXPECT_EQ(Store::updateLevel(), c.levelAfter) << c.level;
        EXPECT_EQ(Store::checkIsCached(u"ui/pt/swf/mainloading.swf"), !c.emptied && !c.pruned) << c.level;
        EXPECT_EQ(Store::checkIsCached(u"ui/pt/xml/xml.png"), !c.emptied) << c.level;
    }
}

// Versions are applied in turn, so the level goes from 0 to 2 and then to 3. The from='x' does not
// empty the index, as b.png is still cached afterwards, and the first pattern finds "ui/a.swf"
// although it names a host.
TEST_F(LoaderSavingManagerTest, ParseUpdateAppliesEachVersionAndSkipsOnlyABadPattern) {
    cachingRun();
    // The long name is made for the pattern '(a+)+$': its many a's can be split in a huge number
    // of ways, and the final b makes each of them fail.
    for (const char16_t* name : {u"ui/a.swf", u"ui/b.png", u"ui/c.png", u"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaab"})
        Store::cacheFile(name, bytes("x"), u"m");
    saveAll();
    auto config = flash::xml::XML::parse(
        u"<config><update><version from='x' to='2'><file value='http://res.example/ui/a.swf'/></version>"
        u"<version from='2' to='3'><file value='ui/b(.png'/><file value='(a+)+$'/><file value='ui/c.*'/></version>"
        u"</update></config>");
    EXPECT_TRUE(Store::parseUpdate(config));
    EXPECT_EQ(Store::updateLevel(), 3);
    EXPECT_FALSE(Store::checkIsCached(u"ui/a.swf"));
    EXPECT_TRUE(Store::checkIsCached(u"ui/b.png"));  // its pattern does not compile: that entry alone is skipped
    EXPECT_FALSE(Store::checkIsCached(u"ui/c.png"));
    // A pattern that runs past the match limit on one key matches nothing, and the update goes on.
    EXPECT_TRUE(Store::checkIsCached(u"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaab"));
    // The level is kept in the index itself under "version", next to the file entries.
    EXPECT_EQ(index()->getProperty(u"version"), Value(3));

    // A missing element is an error: the index is emptied and its level is -1.
    EXPECT_TRUE(Store::parseUpdate(nullptr));
    EXPECT_EQ(Store::updateLevel(), -1);
    EXPECT_FALSE(Store::checkIsCached(u"ui/b.png"));
}

// Entries saved under "quillon" or holding plain true count as having no version yet and take the
// one from the table. An entry with a real md5 keeps it, even where the table differs.
TEST_F(LoaderSavingManagerTest, VersionsReachOnlyEntriesSavedWithoutOne) {
    cachingRun();
    Store::cacheFile(u"http://h/ui/q.png", bytes("q"), u"quillon");
    Store::cacheFile(u"http://h/ui/k.png", bytes("k"), u"known");
    saveAll();
    // Set by hand, because cacheFile() takes its version as text and could not store true.
    index()->setDynamic(Store::keyOf(u"ui/t.png"), Value(true));
    auto table = flash::create<flash::utils::Dictionary>();
    table->set(Value(u"http://h/ui/q.png"), Value(u"new1"));
    table->set(Value(u"http://h/ui/k.png"), Value(u"new2"));
    table->set(Value(u"http://h/ui/t.png"), Value(u"new3"));
    Store::updateVersionToMD5(table);
    EXPECT_EQ(index()->getProperty(Store::keyOf(u"ui/q.png")), Value(u"new1"));
    EXPECT_EQ(index()->getProperty(Store::keyOf(u"ui/k.png")), Value(u"known"));
    EXPECT_EQ(index()->getProperty(Store::keyOf(u"ui/t.png")), Value(u"new3"));
    // The bytes saved before are served under the new version without being fetched again.
    EXPECT_EQ(text(Store::loadCachedFile(u"http://h/ui/q.png", u"new1")), "q");
}

TEST_F(LoaderSavingManagerTest, ADamagedIndexOrFileStoreReadsAsAbsentAndIsWrittenAgain) {
    cachingRun();
    Store::cacheFile(u"ui/a.png", bytes("good"), u"m");
    saveAll();
    // The file's store replaced by bytes that are no store of ours.
    SharedObject::forgetAll();
    std::ofstream(fileOf(u"ui/a.png"), std::ios::binary | std::ios::trunc) << "garbage";
    run(EditionId::PortugueseA);
    Store::setup();
    EXPECT_FALSE(Store::loadCachedFile(u"ui/a.png", u"m"));
    // This is queued only because the failed load removed the entry; a key still in the index
    // would be ignored.
    Store::cacheFile(u"ui/a.png", bytes("good again"), u"m");
    saveAll();
    run(EditionId::PortugueseA);
    Store::setup();
    EXPECT_EQ(text(Store::loadCachedFile(u"ui/a.png", u"m")), "good again");

    // An index slot that holds no map: read as no index, replaced by an empty one on disk.
    auto indexStore = SharedObject::getLocal(Store::INDEX_STORE, Value(u"/"));
    indexStore->data()->setProperty(u"data", Value(42));
    indexStore->flush();
    run(EditionId::PortugueseA);
    Store::setup();
    // Behaves like a first run: setup writes an empty index but caching stays off until the next
    // run finds it.
    EXPECT_FALSE(Store::cacheAble());
    EXPECT_FALSE(Store::loadCachedFile(u"ui/a.png", u"m"));
    run(EditionId::PortugueseA);
    Store::setup();
    EXPECT_TRUE(Store::cacheAble());
    // Entries that are not versions are no entries.
    index()->setDynamic(Store::keyOf(u"ui/b.png"), Value(7));
    EXPECT_FALSE(Store::checkIsCached(u"ui/b.png"));
    EXPECT_FALSE(Store::loadCachedFile(u"ui/b.png", u"7"));
}

// clearFiles() removes only the index entry; the bytes stay on disk but are no longer reachable
// through the cache. cleanTempSaveFile() empties the whole index.
TEST_F(LoaderSavingManagerTest, ClearFilesForgetsTheEntryAndKeepsTheStore) {
    cachingRun();
    Store::cacheFile(u"2.png", bytes("module"), u"m");
    saveAll();
    Store::clearFiles(u"2.png");
    EXPECT_FALSE(Store::checkIsCached(u"2.png"));
    EXPECT_TRUE(std::filesystem::exists(fileOf(u"2.png")));
    Store::cleanTempSaveFile();
    EXPECT_EQ(index()->dynamicProperties().size(), 0u);
}

TEST_F(LoaderSavingManagerTest, TheSwitchAndTheRuntimeVersionTest) {
    cachingRun(EditionId::TurkishA);
    Store::cacheFile(u"a.png", bytes("a"), u"m");
    saveAll();
    struct Case {
        std::u16string version;
        bool open;
    };
    // The first number in the text decides: 21 closes the switch and 22 opens it. The platform
    // letters and the spaces before the number may vary or be absent, and a text without a number
    // leaves the switch open.
    for (const auto& c : std::vector<Case>{{u"AND 21,0,0,104", false},
                                           {u"AND 22,0,0,1", true},
                                           {u"WIN  21,3", false},
                                           {u"LETTERSONLY", true},
                                           {u"21,0", false}}) {
        Store::checkOpen_shared(c.version);
        EXPECT_EQ(Store::OPEN_SHARED(), c.open) << flash::toUtf8(c.version);
    }
    Store::checkOpen_shared(u"AND 21,0,0,104");
    // A closed switch blocks reading and queueing but leaves the index alone, so the same file is
    // served again once the switch is reopened.
    EXPECT_FALSE(Store::loadCachedFile(u"a.png", u"m"));
    Store::cacheFile(u"b.png", bytes("b"), u"m");
    EXPECT_EQ(Store::waitingSaves(), 0u);
    Store::setOPEN_SHARED(true);
    EXPECT_EQ(text(Store::loadCachedFile(u"a.png", u"m")), "a");

    // Calls go by name through the class definition, as loaded code would make them, which also
    // shows which members an edition has.
    auto cls = testing_preloader::preloaderDomain()->getDefinition(u"com.jostrel.loader.LoaderSavingManager");
    const Value padded(u"  abc \t");
    EXPECT_EQ(cls->callProperty(u"trim", std::span(&padded, 1)), Value(u"abc"));
    EXPECT_EQ(cls->callProperty(u"ltrim", std::span(&padded, 1)), Value(u"abc \t"));
    EXPECT_EQ(cls->callProperty(u"isEnglish", std::span(&padded, 1)), Value(true));
    const Value none(flash::null);
    // Null passes through the trim functions unchanged, while isEnglish answers false for it.
    EXPECT_TRUE(cls->callProperty(u"rtrim", std::span(&none, 1)).isNull());
    EXPECT_EQ(cls->callProperty(u"isEnglish", std::span(&none, 1)), Value(false));
    run(EditionId::PortugueseA);
    // The class object was fetched under the Turkish edition, yet it follows the running one: the
    // Portuguese edition lacks this method.
    EXPECT_THROW(cls->callProperty(u"checkOpen_shared", std::span(&padded, 1)), flash::ReferenceError);
}

// Before setup this edition has no index, so lookups miss, clearing does nothing and an update
// reports success while the level stays -1.
TEST_F(LoaderSavingManagerTest, LineageBHasNoIndexBeforeSetupNoSwitchAndTracesItsChanges) {
    run(EditionId::EnglishB);
    auto cls = testing_preloader::preloaderDomain()->getDefinition(u"com.jostrel.loader.LoaderSavingManager");
    EXPECT_THROW(cls->getProperty(u"OPEN_SHARED"), flash::ReferenceError);
    EXPECT_FALSE(Store::loadCachedFile(u"a.png", u"m"));
    Store::clearFiles(u"a.png");
    EXPECT_TRUE(Store::parseUpdate(flash::xml::XML::parse(u"<u><version from='0' to='1'/></u>")));
    EXPECT_EQ(Store::updateLevel(), -1);

    cachingRun(EditionId::EnglishB);
    std::vector<std::u16string> traced;
    // Installed after cachingRun(), so only lines from the steps below are collected.
    flash::setTraceSink([&](const std::u16string& line) { traced.push_back(line); });
    // This edition's cacheFile takes a flag between the bytes and the md5, and loadCachedFile
    // takes one between the address and the md5, so both are called by name with the full argument
    // list.
    const Value args[] = {Value(u"ui/a.png"), Value(bytes("a")), Value(false), Value(u"m")};
    cls->callProperty(u"cacheFile", args);
    saveAll();
    const Value lookup[] = {Value(u"ui/a.png"), Value(false), Value(u"m")};
    EXPECT_EQ(text(cls->callProperty(u"loadCachedFile", lookup).as<flash::utils::ByteArray>()), "a");
    Store::applyUpdate(0, 1, {u"ui/*.png"});
    // Queueing, saving and removal by an update each trace one line with the file's key; the
    // successful load in between traces nothing.
    EXPECT_EQ(traced, (std::vector<std::u16string>{u"queue file to save: ui-a-png.sd", u"save file: ui-a-png.sd",
                                                   u"update removes cached file: ui-a-png.sd"}));
}

}  // namespace
