// The per-server copies of "res_md5.dat" and "tempinfos.xml", and the background refresh.
#include <httplib.h>

#include <atomic>
#include <thread>

#include "SwfFixerFixture.h"
#include "flash/core/NumberText.h"

namespace host {

namespace {

// Runs a real HTTP server on the local machine next to the virtual player, so that the background
// check makes true requests. The page handler runs on the server's thread and touches just the
// atomic counter and its own copy of the page text.
class SwfFixerSoft : public SwfFixerFixture {
protected:
    std::u16string origin() const { return u"http://127.0.0.1:" + flash::intToString(port); }
    // Must come before origin() is used, since the port is unknown until the bind. Binding happens
    // here and listening in the thread, because listen_after_bind blocks until stop; the loop then
    // waits so that no request can arrive too early.
    void serve(std::string tempinfos) {
        server.Get("/s1/tempinfos.xml", [this, tempinfos](const httplib::Request&, httplib::Response& res) {
            ++requests;
            res.set_content(tempinfos, "text/xml");
        });
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Stops the server and joins its thread before the members go, as the handler uses requests
    // through this. Tests that don't call serve have no thread to join.
    ~SwfFixerSoft() override {
        server.stop();
        if (thread.joinable()) thread.join();
    }
    // One run of the game's road on one server: res_md5 downloaded, then tempinfos asked.
    flash::utils::ByteArray* runOnce(const std::string& resMd5) {
        fixer->softPut(origin() + u"/s1/res_md5.dat", bytes(resMd5));
        served = fixer->softGet(origin() + u"/s1/tempinfos.xml");
        return served.get();
    }

    httplib::Server server;
    std::thread thread;
    int port = 0;
    std::atomic<int> requests{0};
    std::shared_ptr<flash::utils::ByteArray> served;
};

}  // namespace

TEST_F(SwfFixerSoft, AServerWithoutUpdateServesItsStoredTempinfos) {
    // 1001 bytes is the shortest answer that may replace a copy; the next test uses 1000.
    serve(std::string(1001, 'n'));
    EXPECT_EQ(runOnce("md5 table"), nullptr);
    EXPECT_EQ(logged, std::vector<std::u16string>{u"jogo atualizado ou primeira vez neste servidor"});
    // Stands for the page arriving from the network in the first run. It completes the pair that
    // the second run is served from.
    fixer->softPut(origin() + u"/s1/tempinfos.xml", bytes(std::string(2000, 't')));

    restart();
    ASSERT_NE(runOnce("md5 table"), nullptr);
    EXPECT_EQ(served->length(), 2000u);
    EXPECT_EQ(logged, (std::vector<std::u16string>{u"jogo sem atualização neste servidor (res_md5 igual)",
                                                   u"tempinfos.xml do cache (2 KB) — conferindo em segundo plano"}));
    // 20 s later the copy is checked: a differing answer of more than 1000 bytes replaces it.
    player.advance(19000);
    // One second before the check is due nothing has been sent.
    EXPECT_EQ(requests.load(), 0);
    // The third line is the refresh report, so waiting for it covers both the delay and the answer
    // from the server's thread.
    ASSERT_TRUE(player.runUntil([this] { return logged.size() == 3; }, 30000));
    EXPECT_EQ(logged.back(), u"tempinfos.xml mudou no servidor: atualizado para o próximo login");

    restart();
    ASSERT_NE(runOnce("md5 table"), nullptr);
    // The run that did the check had already been given the old page; the new one is served from
    // the next run on.
    EXPECT_EQ(served->length(), 1001u);
}

TEST_F(SwfFixerSoft, RefreshKeepsTheCopyForShortOrEqualAnswers) {
    serve(std::string(1000, 'n'));
    fixer->softPut(origin() + u"/s1/res_md5.dat", bytes("t"));
    fixer->softPut(origin() + u"/s1/tempinfos.xml", bytes(std::string(1500, 't')));
    restart();
    ASSERT_NE(runOnce("t"), nullptr);
    ASSERT_TRUE(player.runUntil([this] { return requests.load() == 1; }, 30000));
    // The condition is never true, so this simply lets a second pass; the result is of no
    // interest.
    player.runUntil([] { return false; }, 1000);  // lets the answer arrive
    // Both lines come from runOnce, so the refresh has reported no change.
    EXPECT_EQ(logged.size(), 2u) << "an answer of exactly 1000 bytes is not taken";
    restart();
    ASSERT_NE(runOnce("t"), nullptr);
    EXPECT_EQ(served->length(), 1500u);
}

TEST_F(SwfFixerSoft, CopiesAreKeptPerServerAndOnlyForTheTwoFiles) {
    // One server has a port and the other is written in capitals. Port and host tell servers
    // apart, while case doesn't, in the host or in the file name.
    const std::u16string a = u"http://a.example:81/s1/", b = u"HTTP://B.example/s1/";
    fixer->softPut(a + u"res_md5.dat", bytes("A"));
    fixer->softPut(b + u"RES_MD5.DAT", bytes("B"));
    fixer->softPut(a + u"tempinfos.xml", bytes("tA"));
    fixer->softPut(a + u"other.xml", bytes("x"));
    // A null page is ignored: the two bytes of "tA" are still served further down.
    fixer->softPut(a + u"tempinfos.xml", nullptr);
    restart();
    fixer->softPut(a + u"res_md5.dat", bytes("A"));
    fixer->softPut(b + u"res_md5.dat", bytes("changed"));
    EXPECT_EQ(fixer->softCopies().sameTable(u"a.example:81"), true);
    // This server got a table but no page in the first run, so its table was not stored and the
    // second run has nothing equal to compare with.
    EXPECT_EQ(fixer->softCopies().sameTable(u"b.example"), false);
    EXPECT_EQ(fixer->softGet(b + u"tempinfos.xml"), nullptr);
    EXPECT_EQ(fixer->softGet(a + u"other.xml"), nullptr);
    const auto copy = fixer->softGet(a + u"tempinfos.xml");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->length(), 2u);
    const auto soft = storage.path() / "gamecache" / "soft";
    // The colon before the port becomes an underscore in the file name.
    EXPECT_TRUE(std::filesystem::exists(soft / "a.example_81_res_md5.dat"));
    EXPECT_FALSE(std::filesystem::exists(soft / "b.example_res_md5.dat")) << "a table is stored with its page";
    EXPECT_FALSE(std::filesystem::exists(soft / "a.example_81_other.xml"));
}

// The app stops after a server's new "res_md5.dat" and before its "tempinfos.xml": the next start
// must not take the old page for the new table.
TEST_F(SwfFixerSoft, AnInterruptedUpdateNeverPairsTheNewTableWithTheOldPage) {
    const std::u16string s1 = u"http://a.example/s1/";
    fixer->softPut(s1 + u"res_md5.dat", bytes("table 1"));
    fixer->softPut(s1 + u"tempinfos.xml", bytes("page 1"));
    restart();
    fixer->softPut(s1 + u"res_md5.dat", bytes("table 2"));
    restart();  // killed here
    // Table 2 arrives for the second time but still counts as new, because its page didn't follow
    // in the run before. Had it been stored on arrival, it would match here and page 1 would be
    // served with it.
    fixer->softPut(s1 + u"res_md5.dat", bytes("table 2"));
    EXPECT_EQ(logged, std::vector<std::u16string>{u"jogo atualizado ou primeira vez neste servidor"});
    EXPECT_EQ(fixer->softGet(s1 + u"tempinfos.xml"), nullptr);
    fixer->softPut(s1 + u"tempinfos.xml", bytes("page 2"));
    restart();
    fixer->softPut(s1 + u"res_md5.dat", bytes("table 2"));
    const auto copy = fixer->softGet(s1 + u"tempinfos.xml");
    ASSERT_NE(copy, nullptr);
    // Once page 2 has arrived, the pair is complete, and the next run gets the new page.
    EXPECT_EQ(std::string(copy->bytes().begin(), copy->bytes().end()), "page 2");
}

// A stored page cut short is no copy: it is deleted and the page comes from the network.
TEST_F(SwfFixerSoft, ADamagedPageCopyIsNotServed) {
    const std::u16string s1 = u"http://a.example/s1/";
    fixer->softPut(s1 + u"res_md5.dat", bytes("table"));
    fixer->softPut(s1 + u"tempinfos.xml", bytes(std::string(3000, 'p')));
    const auto page = storage.path() / "gamecache" / "soft" / "a.example_tempinfos.xml";
    // No settle is needed before this: the page is already on disk when softPut returns, or the
    // resize would throw. It leaves 2000 bytes of what was stored.
    std::filesystem::resize_file(page, 2000);
    restart();
    fixer->softPut(s1 + u"res_md5.dat", bytes("table"));
    EXPECT_EQ(fixer->softGet(s1 + u"tempinfos.xml"), nullptr);
    EXPECT_FALSE(std::filesystem::exists(page));
}

// A run ends with a page check waiting for its time and a download write not yet closed; the next
// run starts on the same storage or on another one. Neither may reach the next run: no request,
// no file, no log line, nothing left in flight.
TEST_F(SwfFixerSoft, AnEndedRunsCheckAndWritesNeverReachTheNextRun) {
    serve(std::string(4000, 'n'));
    const std::u16string page = origin() + u"/s1/tempinfos.xml";
    const std::u16string key = u"abc|http://h/s1/late.swf";
    // The second pass moves the storage root before the restart, which would expose a late write
    // that looks up the root at the time it closes.
    for (const bool sameStorage : {true, false}) {
        SCOPED_TRACE(sameStorage ? "same storage" : "another storage");
        testsupport::TempDir next;
        flash::filesystem::File::setStorageRoot(storage.path());
        fixer->softPut(origin() + u"/s1/res_md5.dat", bytes("t"));
        fixer->softPut(page, bytes(std::string(2000, 't')));
        restart();
        // Serving the stored page is what opens the check that the run then leaves behind.
        ASSERT_NE(runOnce("t"), nullptr);
        EXPECT_EQ(fixer->softCopies().refreshesOpen(), 1u);
        // Starts an asynchronous write. The player isn't advanced before the restart, so the write
        // is still open when the run ends.
        fixer->cachePut(key, bytes(std::string(5000, 'a')));
        EXPECT_EQ(CacheFiles::writesInFlight(), 1u);

        if (!sameStorage) flash::filesystem::File::setStorageRoot(next.path());
        restart();
        EXPECT_EQ(CacheFiles::writesInFlight(), 0u) << "the ended run's write is not waited for";
        // Goes one second past the time at which the ended run's check was due, so a surviving
        // timer would have fired.
        player.advance(SoftCopies::REFRESH_DELAY_MS + 1000);
        player.runUntil([] { return false; }, 1000);
        EXPECT_EQ(requests.load(), 0);
        EXPECT_TRUE(logged.empty());
        EXPECT_EQ(fixer->record().cacheMiss, 0);
        const auto root = sameStorage ? storage.path() : next.path();
        // The unfinished download must leave no folder either.
        EXPECT_FALSE(std::filesystem::exists(root / "gamecache" / "dl"));
        if (sameStorage) {
            fixer->softPut(origin() + u"/s1/res_md5.dat", bytes("t"));
            // Opens a check of its own for this run, which the restart at the end of the pass
            // drops again.
            const auto copy = fixer->softGet(page);
            ASSERT_NE(copy, nullptr);
            EXPECT_EQ(copy->length(), 2000u) << "the stored page is the one the ended run left";
        } else {
            EXPECT_FALSE(std::filesystem::exists(root / "gamecache"));
        }
        // Clears the stored pair so that the second pass starts from the same empty state as the
        // first.
        std::filesystem::remove_all(storage.path() / "gamecache");
        restart();
    }
}

}  // namespace host
