// The road of one fetch: the fetcher with the host's real hooks on the movie-loader class, over
// loopback HTTP to the stand-in resource server; every hook call, error callback and completion
// is recorded in the order it happens.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "com/jostrel/loader/LoaderManagerII.h"
#include "com/jostrel/loader/data/LoaderInfo.h"
#include "com/jostrel/loaderii/BaseLoaderII.h"
#include "com/jostrel/loaderii/LoaderEventII.h"
#include "com/jostrel/ui/ComponentSetting.h"
#include "com/jostrel/ui/vo/FileVo.h"
#include "edition/Editions.h"
#include "edition/RunningPreloader.h"
#include "flash/core/ClassInfo.h"
#include "flash/core/NativeLibrary.h"
#include "flash/core/Player.h"
#include "flash/core/Utf8.h"
#include "flash/filesystem/File.h"
#include "flash/net/URLVariables.h"
#include "gameserver/Content.h"
#include "gameserver/GameServer.h"
#include "gameserver/RequestLog.h"
#include "gameserver/ResourceSite.h"
#include "host/CacheFiles.h"
#include "host/SwfFixer.h"
#include "support/TestPaths.h"

namespace {

using com::jostrel::loader::LoaderManagerII;
using com::jostrel::loader::data::LoaderInfo;
using com::jostrel::loaderii::BaseLoaderII;
using com::jostrel::loaderii::LoaderEventII;
using com::jostrel::ui::ComponentSetting;
using com::jostrel::ui::vo::FileVo;
using edition::EditionId;
using flash::Value;
using Calls = std::vector<std::string>;

// These are the names that recordHooks wraps and that the test without working hooks removes and
// then replaces. A hook left out of this list would still run, but its calls would not show up in
// `calls`.
const char16_t* const kHooks[] = {u"__cacheGet", u"__cachePut", u"__cacheDel", u"__dlLog",   u"__dlTrace", u"__loadFail",
                                  u"__missing",  u"__isMissing", u"__softGet", u"__softPut"};

// Byte arrays are written as their length only, so a stored body of 5000 bytes reads "<5000
// bytes>" and whole call lists can be compared as text.
std::string shown(const Value& v) {
    if (auto bytes = v.as<flash::utils::ByteArray>()) return "<" + std::to_string(bytes->length()) + " bytes>";
    return flash::toUtf8(v.toString());
}

class FetcherRoad : public ::testing::Test {
protected:
    // The order matters: the hooks must be installed before recordHooks looks them up, and `dir`
    // must be set before start() writes it into CLIENT_BASE.
    FetcherRoad() {
        flash::filesystem::File::setStorageRoot(storage.path());
        fixer->install();
        recordHooks();
        server.start();
        dir = server.origin() + "/br/s1/";
        start(EditionId::PortugueseA);
    }
    // The recording wrappers capture this fixture and sit on a class that outlives it, so they are
    // replaced here before the fixture goes. The base edition is started again so that a later
    // test does not inherit the edition of this one.
    ~FetcherRoad() override {
        server.stop();
        fixer->install();  // the hooks without the recorder
        edition::RunningPreloader::start(edition::Editions::base());
    }

    // Runs the given edition and makes a new fetcher under it. A test may call it again to change
    // the edition; the former fetcher is then let go, while `calls` and the counters carry on.
    void start(EditionId id) {
        edition::RunningPreloader::start(edition::Editions::get(id));
        ComponentSetting::CLIENT_BASE = Value(flash::fromUtf8(dir));
        fetcher = flash::create<BaseLoaderII>();
        // A failed fetch completes too, just without data. Each completion overwrites `content`,
        // so after a failure it is null and not the body of an earlier fetch.
        fetcher->addEventListener(LoaderEventII::COMPLETE, [this](flash::events::Event& e) {
            auto& event = dynamic_cast<LoaderEventII&>(e);
            content = event.data().as<flash::utils::ByteArray>();
            calls.push_back(content ? "complete " + std::to_string(content->length()) : std::string("complete none"));
            ++completes;
        });
        // Progress is only counted and stays out of `calls`, because the number of progress events
        // would make the exact call lists unstable.
        fetcher->addEventListener(LoaderEventII::PROGRESS, [this](flash::events::Event&) { ++progresses; });
    }

    // Every hook the host installed, wrapped so that each call is noted before it runs.
    void recordHooks() {
        auto loaderClass = flash::NativeLibrary::named(flash::NativeLibrary::RUNTIME).find(u"flash.display.Loader");
        for (const char16_t* name : kHooks) {
            // The original is copied before its replacement goes in, and the wrapper keeps that
            // copy. The result is dereferenced unchecked, so each name in kHooks must be installed
            // by now.
            const flash::PrototypeFn original = *loaderClass->findPrototypeFunction(name);
            loaderClass->setPrototypeFunction(name, [this, name, original](flash::Object& self, std::span<const Value> args) {
                std::string line = flash::toUtf8(name);
                for (const auto& a : args) line += " " + shown(a);
                // Noted before the original runs, so anything the original sets off is listed
                // after it, and a hook that throws is still on record.
                calls.push_back(line);
                return original(self, args);
            });
        }
    }

    // The url set here is the request's own. The address that is loaded comes from the path given
    // to startLoad, and the two may differ.
    std::shared_ptr<LoaderInfo> request(const std::u16string& url, bool withErrorFun = true) {
        auto info = flash::create<LoaderInfo>();
        info->setUrl(Value(url));
        if (withErrorFun)
            info->errorFun = flash::makeFunction([this](std::span<const Value> a) {
                // The second argument tells whether the failure carries content; an explicit null
                // there is noted as "none".
                calls.push_back(std::string("errorFun ") + (a.size() > 1 && a[1].isNull() ? "none" : "content"));
                return Value();
            });
        return info;
    }
    // Starts a first attempt and waits for its one "complete".
    void fetch(std::shared_ptr<LoaderInfo> info, const std::u16string& path, const Value& values = flash::null,
               const std::u16string& method = u"GET") {
        // Completions are counted over the whole test, so the wait is for one more than there were
        // before. A failed ASSERT in this helper leaves only the helper, not the test that called
        // it.
        const int before = completes;
        fetcher->info = std::move(info);
        fetcher->startLoad(path, values, true, Value(method));
        EXPECT_EQ(completes, before) << "nothing completes inside startLoad";
        ASSERT_TRUE(player.runUntil([&] { return completes > before; }, 20000));
        settle();
    }
    // A store may still be writing when the fetch completes. Waiting for it lets the next fetch
    // find the copy and keeps writes from running on into the next step.
    void settle() { ASSERT_TRUE(player.runUntil([] { return host::CacheFiles::writesInFlight() == 0; }, 5000)); }
    // The server's request log is not cleared by calls.clear(), so this counts all requests for
    // the path since the test began.
    size_t requestsOf(const std::string& path) const { return server.requests().countOf("/br/s1/" + path); }
    std::u16string address(const std::string& path) const { return flash::fromUtf8(dir + path); }
    std::string abs(const std::string& path) const { return dir + path; }
    static std::shared_ptr<flash::utils::ByteArray> bytesOf(const std::string& s) {
        return flash::utils::ByteArray::fromBytes(std::span(reinterpret_cast<const uint8_t*>(s.data()), s.size()));
    }

    // Declared first and so destroyed last: the directory outlives the player, the server and the
    // fetcher.
    testsupport::TempDir storage;
    flash::Player player;
    std::shared_ptr<host::SwfFixer> fixer = std::make_shared<host::SwfFixer>();
    gameserver::GameServer server{gameserver::ServerConfig{}};
    std::string dir;
    std::shared_ptr<BaseLoaderII> fetcher;
    std::shared_ptr<flash::utils::ByteArray> content;
    Calls calls;
    int completes = 0;
    int progresses = 0;
};

// With no md5 and no query the key is "ttl|" and the full address. The lookup misses, the server
// answers, and the body is stored before the completion is sent.
TEST_F(FetcherRoad, ARelativePictureComesFromTheGameDirectoryUnderItsTtlKey) {
    server.resources().publish("/br/s1/res/ui/a.png", gameserver::filledBytes(5000));
    fetch(request(u"res/ui/a.png"), u"res/ui/a.png");
    ASSERT_TRUE(content);
    EXPECT_EQ(content->length(), 5000u);
    EXPECT_GT(progresses, 0);
    EXPECT_EQ(calls, (Calls{"__isMissing " + abs("res/ui/a.png"), "__cacheGet ttl|" + abs("res/ui/a.png"),
                            "__cachePut ttl|" + abs("res/ui/a.png") + " <5000 bytes>", "complete 5000"}));
    EXPECT_FALSE(fetcher->isLoading());
}

// The first fetch leaves the five bytes of "movie" with the host. The second stops after
// __cacheGet: nothing is stored again and the request count stays at 1. That it completes on a
// later turn is checked inside fetch().
TEST_F(FetcherRoad, HostContentArrivesOnALaterTurnWithoutProgressOrRequest) {
    server.resources().publish("/br/s1/res/b.swf", "movie");
    fetch(request(u"res/b.swf"), u"res/b.swf");
    calls.clear();
    progresses = 0;
    fetch(request(u"res/b.swf"), u"res/b.swf");
    EXPECT_EQ(progresses, 0);
    EXPECT_EQ(requestsOf("res/b.swf"), 1u);
    EXPECT_EQ(calls, (Calls{"__isMissing " + abs("res/b.swf"), "__cacheGet ttl|" + abs("res/b.swf"), "complete 5"}));
}

TEST_F(FetcherRoad, A404MakesOneRequestThenTellsTheHostAndFailsWithoutContent) {
    server.setFault("/br/s1/res/gone.png", gameserver::Fault::withStatus(404));
    auto info = request(u"res/gone.png");
    fetch(info, u"res/gone.png");
    EXPECT_EQ(requestsOf("res/gone.png"), 1u);
    // __isMissing gets the full address, while __missing and __loadFail get the path as it was
    // given to startLoad. The host hears of the failure before errorFun does, and the completion
    // comes last.
    EXPECT_EQ(calls, (Calls{"__isMissing " + abs("res/gone.png"), "__cacheGet ttl|" + abs("res/gone.png"),
                            "__missing res/gone.png", "__loadFail res/gone.png 404", "errorFun none", "complete none"}));
    EXPECT_TRUE(LoaderManagerII::instance()->hasFailed(u"res/gone.png"));
    EXPECT_FALSE(fetcher->isLoading());

    // The host lists it now: the next first attempt fails 1 ms later without asking the server.
    calls.clear();
    fetch(request(u"res/gone.png"), u"res/gone.png");
    EXPECT_EQ(requestsOf("res/gone.png"), 1u);
    // The status is 0 because no server answered this time. The cache is not asked either, and
    // __missing is not called a second time.
    EXPECT_EQ(calls, (Calls{"__isMissing " + abs("res/gone.png"), "__loadFail res/gone.png 0", "errorFun none",
                            "complete none"}));
}

// The fault stays set for all attempts, so the four requests are one first try and three retries.
// The host lookup happens once, and __loadFail and errorFun come once, after the last attempt.
TEST_F(FetcherRoad, A500IsTriedFourTimesAskingTheHostOnlyFirst) {
    server.setFault("/br/s1/res/busy.bin", gameserver::Fault::withStatus(500));
    fetch(request(u"res/busy.bin"), u"res/busy.bin");
    EXPECT_EQ(requestsOf("res/busy.bin"), 4u);
    EXPECT_EQ(calls, (Calls{"__isMissing " + abs("res/busy.bin"), "__softGet " + abs("res/busy.bin"),
                            "__loadFail res/busy.bin 500", "errorFun none", "complete none"}));
}

// Each of the four attempts must carry the same method and body. The values go in the body, not in
// the query, with a before b although b was set first, and with the space as %20.
TEST_F(FetcherRoad, ARetryRepeatsThePostWithItsValues) {
    server.setFault("/br/s1/req/save", gameserver::Fault::withStatus(503));
    auto values = flash::create<flash::net::URLVariables>();
    values->set(u"b", Value(u"2"));
    values->set(u"a", Value(u"x y"));
    fetch(request(u"req/save"), u"req/save", Value(values), u"POST");
    const auto sent = server.requests().of("/br/s1/req/save");
    ASSERT_EQ(sent.size(), 4u);
    for (const auto& r : sent) {
        EXPECT_EQ(r.method, "POST");
        EXPECT_EQ(r.body, "a=x%20y&b=2");
        EXPECT_EQ(r.query, "");
    }
    // A POST asks the host nothing and has no key.
    EXPECT_EQ(calls, (Calls{"__loadFail req/save 503", "errorFun none", "complete none"}));
}

TEST_F(FetcherRoad, ARetriedGetKeepsItsQueryAndItsKey) {
    server.setFault("/br/s1/res/c.jpg", gameserver::Fault::withStatus(500));
    fetch(request(u"res/c.jpg"), u"res/c.jpg", Value(flash::newObject({{u"v", Value(u"3")}})));
    for (const auto& r : server.requests().of("/br/s1/res/c.jpg")) EXPECT_EQ(r.query, "v=3");
    // Entry 0 is the __isMissing call, so entry 1 is the cache lookup. The query is part of the
    // key, which keeps answers for different values of v apart.
    EXPECT_EQ(calls.at(1), "__cacheGet ttl|" + abs("res/c.jpg") + "?v=3");
}

// The body follows a four-byte length. With 100 real bytes, a declared 3099 is off by 2999 and
// passes, and the content is the 100 bytes without the prefix. A declared 3100 is off by 3000 and
// fails.
TEST_F(FetcherRoad, LengthPrefixToleratesUpTo2999BytesAndIsCutOff) {
    const std::string body(100, 'x');
    server.resources().publishWithLength("/br/s1/t/tempinfos.xml", body, 100 + 2999);
    auto info = request(u"t/tempinfos.xml");
    info->oneselfSize = true;
    fetch(info, u"t/tempinfos.xml");
    ASSERT_TRUE(content);
    EXPECT_EQ(content->length(), 100u);
    EXPECT_EQ(content->bytes()[0], 'x');

    server.resources().publishWithLength("/br/s1/t/tempinfos.xml", body, 100 + 3000);
    calls.clear();
    fetch(info, u"t/tempinfos.xml");
    EXPECT_FALSE(content);
    // One request for the accepted answer, then four for the refused one: a wrong length is
    // retried just like a server error.
    EXPECT_EQ(requestsOf("t/tempinfos.xml"), 1u + 4u);
    // The host heard every fresh answer whole, prefix included.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "__dlLog t/tempinfos.xml 104"), 4);

    // Three bytes cannot hold the four-byte length, so there is nothing to deliver.
    server.resources().publish("/br/s1/t/short.xml", "abc");
    auto shortOne = request(u"t/short.xml");
    shortOne->oneselfSize = true;
    fetch(shortOne, u"t/short.xml");
    EXPECT_FALSE(content);
}

TEST_F(FetcherRoad, VersionSizeMustMatchWithin3000BytesUnlessTheEntryGivesNoSizeOrAnotherMd5) {
    struct Case {
        int32_t tableSize;
        std::u16string tableMd5;
        bool delivered;
    };
    const std::string name = "res/v.dat";
    const std::string md5 = server.resources().publish("/br/s1/" + name, gameserver::filledBytes(10000));
    // The real size is 10000. Table sizes 12999 and 7001 are each off by 2999 and pass, while
    // 13000 is off by 3000 and fails. Size 0 switches the check off, and size 1 does no harm
    // because its entry belongs to another md5.
    for (const auto& c : std::vector<Case>{{12999, flash::fromUtf8(md5), true},
                                           {13000, flash::fromUtf8(md5), false},
                                           {7001, flash::fromUtf8(md5), true},
                                           {0, flash::fromUtf8(md5), true},
                                           {1, u"another", true}}) {
        // Each case starts the preloader again, so the game directory and the table entry are set
        // after it and before the fetch.
        edition::RunningPreloader::start(edition::Editions::base());
        ComponentSetting::CLIENT_BASE = Value(flash::fromUtf8(dir));
        ComponentSetting::md5Dic()->set(Value(u"res/v.dat"), Value(flash::create<FileVo>(c.tableMd5, c.tableSize)));
        auto info = request(u"res/v.dat");
        info->md5 = flash::fromUtf8(md5);
        fetch(info, flash::fromUtf8(name));
        EXPECT_EQ(static_cast<bool>(content), c.delivered) << c.tableSize;
    }
}

TEST_F(FetcherRoad, AHostCopyThatFailsTheSizeCheckIsDroppedAndFetchedAgain) {
    const std::string good = gameserver::filledBytes(8000);
    const std::string md5 = server.resources().publish("/br/s1/res/m.swf", good);
    ComponentSetting::md5Dic()->set(Value(u"res/m.swf"), Value(flash::create<FileVo>(flash::fromUtf8(md5), 8000)));
    // The key must be built just as the fetcher builds it for a request with an md5, or the
    // planted copy would never be found.
    const std::u16string key = flash::fromUtf8(md5) + u"|" + address("res/m.swf");
    // The planted copy has 15 bytes against 8000 in the table, far beyond the tolerance. It is put
    // in directly and its write awaited, so the fetch surely meets it.
    fixer->cachePut(key, bytesOf("stale and short"));
    settle();
    calls.clear();
    auto info = request(u"res/m.swf");
    info->md5 = flash::fromUtf8(md5);
    fetch(info, u"res/m.swf");
    ASSERT_TRUE(content);
    EXPECT_EQ(content->length(), 8000u);
    const std::string k = flash::toUtf8(key);
    // The bad copy is deleted under its key before the good body is stored under the same key. The
    // caller sees only one completion, with the good body.
    EXPECT_EQ(calls, (Calls{"__isMissing " + abs("res/m.swf"), "__cacheGet " + k, "__cacheDel " + k,
                            "__cachePut " + k + " <8000 bytes>", "complete 8000"}));
    EXPECT_EQ(requestsOf("res/m.swf"), 1u);
}

// Without rnd the key starts with the md5, or with "ttl" if there is none, and includes the query.
// With rnd, a name ending in an underscore and eight hex digits gets a "hash" key without the
// query, even if an md5 is set. Other names with rnd use the md5 key, or __softGet without an md5.
// Seven or nine digits do not count as a hash, and the md5 "quillon" is treated like none.
TEST_F(FetcherRoad, KeysFollowTheMd5TheRndAndTheHashName) {
    struct Case {
        std::string path;
        std::u16string md5;
        Value query;
        std::string firstHostCall;  // what the host is asked after the missing test
    };
    const auto rnd = flash::newObject({{u"rnd", Value(u"0.25")}});
    const std::vector<Case> cases = {
        {"res/Pic.PNG", u"", Value(flash::newObject({{u"ver", Value(u"7")}})), "__cacheGet ttl|" + abs("res/Pic.PNG") + "?ver=7"},
        {"res/pic.png", u"", Value(rnd), "__softGet " + abs("res/pic.png")},
        {"res/pic_0123abcd.png", u"", Value(rnd), "__cacheGet hash|" + abs("res/pic_0123abcd.png")},
        {"res/pic_0123abc.png", u"", Value(rnd), "__softGet " + abs("res/pic_0123abc.png")},
        {"res/pic_0123abcde.png", u"", Value(rnd), "__softGet " + abs("res/pic_0123abcde.png")},
        {"res/known.swf", u"m5", Value(rnd), "__cacheGet m5|" + abs("res/known.swf") + "?rnd=0.25"},
        {"res/known_89abcdef.swf", u"m5", Value(), "__cacheGet m5|" + abs("res/known_89abcdef.swf")},
        {"res/known_89abcdef.swf", u"m5", Value(rnd), "__cacheGet hash|" + abs("res/known_89abcdef.swf")},
        {"res/plain.swf", u"quillon", Value(), "__cacheGet ttl|" + abs("res/plain.swf")},
    };
    for (const auto& c : cases) {
        server.resources().publish("/br/s1/" + c.path, "x");
        calls.clear();
        auto info = request(flash::fromUtf8(c.path));
        info->md5 = c.md5;
        fetch(info, flash::fromUtf8(c.path), c.query);
        // Stops the test before the index below could run past the end of a shorter list.
        ASSERT_GE(calls.size(), 2u);
        EXPECT_EQ(calls[1], c.firstHostCall) << c.path;
    }
}

TEST_F(FetcherRoad, APathWithItsSchemeOrNoGameDirectoryIsUsedAsItStands) {
    server.resources().publish("/br/s1/res/d.bin", "data");
    // The request's url is only "x", yet the file is found: the path given to startLoad decides
    // the address, and one with a scheme is not put behind the game directory.
    fetch(request(u"x"), address("res/d.bin"));
    EXPECT_EQ(calls.front(), "__isMissing " + abs("res/d.bin"));
    ComponentSetting::CLIENT_BASE = Value(u"");
    calls.clear();
    fetch(request(u"res/d.bin"), u"res/d.bin");
    EXPECT_FALSE(content);  // a relative address is no HTTP address
    EXPECT_EQ(calls.front(), "__isMissing res/d.bin");
}

// Here the plain key starts with "ttl1", even for a name with a hash, and __dlTrace reports each
// body that came from the server, before it is stored.
TEST_F(FetcherRoad, LineageBAsksEachKeyInTurnTracesEveryFetchAndChecksNoSize) {
    start(EditionId::PortugueseB);
    server.resources().publish("/br/s1/res/e_00ff00ff.png", "pixels");
    fetch(request(u"res/e_00ff00ff.png"), u"res/e_00ff00ff.png");
    const std::string a = abs("res/e_00ff00ff.png");
    EXPECT_EQ(calls, (Calls{"__isMissing " + a, "__cacheGet ttl1|" + a, "__dlTrace res/e_00ff00ff.png 6",
                            "__cachePut ttl1|" + a + " <6 bytes>", "complete 6"}));
    calls.clear();
    // With rnd the same file gets the "hash" key. The copy under "ttl1" does not count for it, so
    // the body is fetched and stored a second time; the third fetch then finds it and leaves no
    // trace call.
    fetch(request(u"res/e_00ff00ff.png"), u"res/e_00ff00ff.png", Value(flash::newObject({{u"rnd", Value(u"md5")}})));
    EXPECT_EQ(calls, (Calls{"__isMissing " + a, "__cacheGet hash|" + a, "__dlTrace res/e_00ff00ff.png 6",
                            "__cachePut hash|" + a + " <6 bytes>", "complete 6"}));
    calls.clear();
    fetch(request(u"res/e_00ff00ff.png"), u"res/e_00ff00ff.png", Value(flash::newObject({{u"rnd", Value(u"md5")}})));
    EXPECT_EQ(calls, (Calls{"__isMissing " + a, "__cacheGet hash|" + a, "complete 6"}));

    // No size checks: a wrong length prefix is delivered as it came.
    server.resources().publishWithLength("/br/s1/t/tempinfos.xml", "abc", 99999);
    fetch(request(u"t/tempinfos.xml"), u"t/tempinfos.xml");
    ASSERT_TRUE(content);
    // The 4 bytes of the prefix and the 3 of "abc" arrive together, since nothing is cut off here.
    EXPECT_EQ(content->length(), 7u);
}

// Removing the hooks removes the recorder with them, so this test looks only at the content. The
// fixture's destructor puts the real hooks back.
TEST_F(FetcherRoad, WithoutTheHostsHooksOrWithFailingOnesTheFetchGoesOn) {
    auto loaderClass = flash::NativeLibrary::named(flash::NativeLibrary::RUNTIME).find(u"flash.display.Loader");
    for (const char16_t* name : kHooks) loaderClass->removePrototypeFunction(name);
    server.resources().publish("/br/s1/res/f.png", "f");
    fetch(request(u"res/f.png"), u"res/f.png");
    ASSERT_TRUE(content);
    for (const char16_t* name : kHooks)
        loaderClass->setPrototypeFunction(name, [](flash::Object&, std::span<const Value>) -> Value {
            // Every hook throws, so lookup and store both fail. The fetcher must take that as no
            // answer and go to the server, not let the error end the fetch.
            throw flash::Error(u"host hook failed");
        });
    fetch(request(u"res/f.png"), u"res/f.png");
    ASSERT_TRUE(content);
    EXPECT_EQ(content->length(), 1u);
}

// The partial body is not delivered; the fetch is tried four times, as for a 500.
TEST_F(FetcherRoad, ATruncatedAnswerIsATransferErrorAndIsRetried) {
    server.resources().publish("/br/s1/res/cut.bin", gameserver::filledBytes(50000));
    server.setFault("/br/s1/res/cut.bin", gameserver::Fault::truncated(100));
    fetch(request(u"res/cut.bin"), u"res/cut.bin");
    EXPECT_FALSE(content);
    EXPECT_EQ(requestsOf("res/cut.bin"), 4u);
    server.clearFault("/br/s1/res/cut.bin");
    // Unlike a 404, this failure does not put the file on the host's missing list, so once the
    // fault is gone the same fetcher gets all 50000 bytes.
    fetch(request(u"res/cut.bin"), u"res/cut.bin");
    ASSERT_TRUE(content);
    EXPECT_EQ(content->length(), 50000u);
}

// The first fetch leaves a copy with the host, so the second start has its content at hand and
// only waits for a later turn. The reset comes before that turn.
TEST_F(FetcherRoad, AResetDropsTheRequestUnderWayAndHostContentWaitingForItsTurn) {
    server.resources().publish("/br/s1/res/g.swf", "g");
    fetch(request(u"res/g.swf"), u"res/g.swf");
    const int before = completes;
    fetcher->info = request(u"res/g.swf");
    fetcher->startLoad(u"res/g.swf");
    EXPECT_TRUE(fetcher->isLoading());
    fetcher->reset();
    EXPECT_FALSE(fetcher->isLoading());
    EXPECT_FALSE(fetcher->info);
    // Gives the dropped delivery time to show itself; the completion count must not move.
    player.advance(50);
    EXPECT_EQ(completes, before);
}

TEST_F(FetcherRoad, AFetcherMadeWithATargetNamesItInEveryEvent) {
    server.resources().publish("/br/s1/res/t.png", gameserver::filledBytes(3000));
    auto target = flash::create<flash::events::EventDispatcher>();
    const Value args[] = {Value(target)};
    // Built through the class registry, which passes the target as a constructor argument. This
    // fetcher has none of the fixture's listeners, so `completes` does not count it and the test
    // waits on its own list.
    auto named = std::dynamic_pointer_cast<BaseLoaderII>(
        flash::NativeLibrary::named("preloader").find(u"com.jostrel.loaderii.BaseLoaderII")->construct(args));
    ASSERT_TRUE(named);
    std::vector<std::string> seen;
    for (const auto& type : {LoaderEventII::PROGRESS, LoaderEventII::COMPLETE})
        named->addEventListener(type, [&](flash::events::Event& e) {
            // The listener sits on the fetcher, yet both target and currentTarget must be the
            // object given at construction.
            seen.push_back(flash::toUtf8(e.type()) + (e.target() == target.get() && e.currentTarget() == target.get() ? " target" : " other"));
        });
    named->info = request(u"res/t.png");
    named->startLoad(u"res/t.png");
    ASSERT_TRUE(player.runUntil([&] { return !seen.empty() && seen.back().starts_with("complete"); }, 20000));
    settle();
    // At least one progress event must come before the completion, so that both event types are
    // checked for their target.
    EXPECT_GE(seen.size(), 2u);
    for (const auto& line : seen) EXPECT_TRUE(line.ends_with(" target")) << line;
}

}  // namespace
