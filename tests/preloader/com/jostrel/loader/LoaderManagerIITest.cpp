// The download queue on the virtual clock: content comes from the host's stood-in cache one
// millisecond after each fetch starts, so every transfer of a test is busy until the clock moves.
#include <gtest/gtest.h>

#include "com/jostrel/loader/DisplayLoader.h"
#include "com/jostrel/loader/LoaderManagerII.h"
#include "com/jostrel/loader/LoaderSavingManager.h"
#include "com/jostrel/loader/data/LoaderInfo.h"
#include "com/jostrel/ui/ComponentSetting.h"
#include "com/jostrel/ui/vo/FileVo.h"
#include "edition/RunningPreloader.h"
#include "flash/core/Error.h"
#include "flash/core/Utf8.h"
#include "preloader/com/jostrel/PreloaderDomain.h"
#include "preloader/com/jostrel/loader/LoaderStandIns.h"

namespace {

using com::jostrel::loader::LoaderManagerII;
using com::jostrel::loader::LoaderSavingManager;
using com::jostrel::loader::data::LoaderInfo;
using com::jostrel::ui::ComponentSetting;
using edition::EditionId;
using flash::Value;
using loader_standins::LoaderFixture;
using Strings = std::vector<std::string>;

// Requests are noted in record under a name together with the form of what they received, and
// hooks.fetched lists the downloads in the order they started. Most tests compare these two lists
// after moving the clock by hand.
class LoaderManagerIITest : public ::testing::Test, protected LoaderFixture {
protected:
    // Asked for at each use and not kept, because some tests start another edition halfway
    // through.
    std::shared_ptr<LoaderManagerII> queue() { return LoaderManagerII::instance(); }

    // A held picture, requested as bytes unless a kind is given; its completion is noted by name.
    void request(const std::string& name, int32_t priority, int32_t type = LoaderInfo::BYTE_LOADER,
                 const Value& urlArgs = flash::null) {
        // The name serves as both the url and the label, so an event reads "f1.png bytes:f1.png"
        // or "f1.png error".
        queue()->load(Value(flash::fromUtf8(name)), type, priority, record.complete(name), nullptr, record.error(name),
                      flash::null, urlArgs);
    }
    void hold(const std::string& name, const std::string& content = "") {
        // Without a content the file holds its own name, which makes a mixed-up delivery visible
        // in the events.
        hooks.hold(at(flash::fromUtf8(name)), content.empty() ? name : content);
    }
    Strings fetched() const {
        Strings out;
        for (const auto& address : hooks.fetched) out.push_back(flash::toUtf8(address.substr(9)));
        return out;
    }
    // Three ordinary transfers of priority 8 that end together 1 ms from now.
    void fillOrdinaryFetchers() {
        // Three is the number of ordinary transfers that run at once, so further requests of
        // priority 8 have to wait.
        for (const char* name : {"f1.png", "f2.png", "f3.png"}) {
            hold(name);
            request(name, 8);
        }
    }
    // An object without values, not null: in lineage A a compressed text requested with null gets
    // a random rnd added, and one requested with values does not.
    static Value noValues() { return Value(flash::newObject()); }
};

TEST_F(LoaderManagerIITest, NewestOfEqualPrioritiesStartsFirstBehindHigherOnes) {
    fillOrdinaryFetchers();
    for (const char* name : {"a8.png", "b8.png", "c9.png"}) {
        hold(name);
        // The digit in the name is the priority, so c9 asks with 9 and the other two with 8.
        request(name, name[1] - '0');
    }
    EXPECT_EQ(fetched(), (Strings{"f1.png", "f2.png", "f3.png"}));
    // Counts waiting requests, and the 9 is waiting because all three ordinary fetchers are busy.
    EXPECT_TRUE(queue()->hasPrority(9));
    advance(1);  // three ends: the 9 starts, and holds the 8s back
    EXPECT_EQ(fetched(), (Strings{"f1.png", "f2.png", "f3.png", "c9.png"}));
    advance(1);  // its end starts one request, the newer 8
    EXPECT_EQ(fetched(), (Strings{"f1.png", "f2.png", "f3.png", "c9.png", "b8.png"}));
    advance(1);
    EXPECT_EQ(fetched(), (Strings{"f1.png", "f2.png", "f3.png", "c9.png", "b8.png", "a8.png"}));
    advance(1);
    // Completions follow the order of the downloads, since from c9 on just one transfer runs at a
    // time.
    EXPECT_EQ(record.events, (Strings{"f1.png bytes:f1.png", "f2.png bytes:f2.png", "f3.png bytes:f3.png",
                                      "c9.png bytes:c9.png", "b8.png bytes:b8.png", "a8.png bytes:a8.png"}));
    EXPECT_TRUE(queue()->isLoaded(u"a8.png"));
    // isLoaded compares the url exactly, upper case included, unlike the matching of failed or
    // shared addresses.
    EXPECT_FALSE(queue()->isLoaded(u"A8.png"));
}

TEST_F(LoaderManagerIITest, NineAndTenHoldBackLowerPrioritiesAndAWaitingZeroHoldsBackAll) {
    for (const char* name : {"r9.png", "r8.png", "r10.png", "r0.png", "s10.png"}) hold(name);
    request("r9.png", 9);
    request("r8.png", 8);   // held back by the running 9
    request("r10.png", 10); // higher: starts beside it
    request("r0.png", 0);   // lower than the running 9 and 10: waits
    request("s10.png", 10); // nothing passes a waiting 0
    // Only two have started: the 8 waits for the 9 to end, the 0 for the two running transfers,
    // and the second 10 for the 0.
    EXPECT_EQ(fetched(), (Strings{"r9.png", "r10.png"}));
    EXPECT_TRUE(queue()->hasPrority(0));
    advance(1);  // both end: the 0 starts on its own fetcher, alone
    EXPECT_EQ(fetched(), (Strings{"r9.png", "r10.png", "r0.png"}));
    EXPECT_FALSE(queue()->hasPrority(0)) << "a running transfer does not count";
    advance(1);  // its end starts one waiting request, the 10 held back by the running 10
    EXPECT_EQ(fetched(), (Strings{"r9.png", "r10.png", "r0.png", "s10.png"}));
    // The 8 asked second and starts last: the end of the immediate transfer goes to the higher 10,
    // which then holds the 8 back until it ends.
    advance(1);
    EXPECT_EQ(fetched(), (Strings{"r9.png", "r10.png", "r0.png", "s10.png", "r8.png"}));
}

TEST_F(LoaderManagerIITest, AZeroStartsBesideOrdinaryTransfersAndHoldsBackTheirSuccessors) {
    fillOrdinaryFetchers();
    hold("d.png");
    hold("z.png");
    request("d.png", 8);
    // Half a millisecond separates the ends: the ordinary transfers finish at 1 ms and the
    // immediate one at 1.5 ms.
    advance(0.5);
    request("z.png", 0);
    EXPECT_EQ(fetched(), (Strings{"f1.png", "f2.png", "f3.png", "z.png"}));
    // The clock stands at 1.2 ms. Three fetchers are free, yet d.png may not start while the
    // priority 0 transfer runs.
    advance(0.7);  // the three ordinary transfers end while the immediate one runs
    EXPECT_EQ(fetched().size(), 4u);
    // At 1.7 ms the immediate transfer has ended, and its end is what lets d.png start.
    advance(0.5);
    EXPECT_EQ(fetched(), (Strings{"f1.png", "f2.png", "f3.png", "z.png", "d.png"}));
}

TEST_F(LoaderManagerIITest, ADownloadServesWaitingRequestsOfItsUrlUnlessMadeForAText) {
    const std::string packed = loader_standins::zlibOf("hello");
    hold("t.png", packed);
    hold("u.png", packed);
    // t: the kind-5 request's download serves it alone; the waiting kind-1 request fetches again.
    queue()->load(Value(u"t.png"), LoaderInfo::COMPRESS_TEXT_LOADER, 9, record.complete("t.text"), nullptr, nullptr,
                  flash::null, noValues());
    // Waits behind the running 9 for the same url, and is still not served by it, because that
    // download was made for a text.
    request("t.png", 8);
    // u: the kind-1 request's download also serves the waiting kind-5 request.
    request("u.png", 9);
    queue()->load(Value(u"u.png"), LoaderInfo::COMPRESS_TEXT_LOADER, 8, record.complete("u.text"), nullptr, nullptr,
                  flash::null, noValues());
    // The first step ends both downloads of priority 9; the second ends the fetch that t.png needs
    // for its byte request.
    advance(1);
    advance(1);
    EXPECT_EQ(fetched(), (Strings{"t.png", "u.png", "t.png"}));
    ASSERT_EQ(record.events.size(), 4u);
    EXPECT_EQ(record.events[0], "t.text text:hello");
    // Only the name is compared, since the rest of the event is the packed binary content.
    EXPECT_EQ(record.events[1].substr(0, 6), "u.png ");
    EXPECT_EQ(record.events[2], "u.text text:hello");
    EXPECT_EQ(record.events[3].substr(0, 6), "t.png ");
    const auto bytes = record.contentOf("u.png").as<flash::utils::ByteArray>();
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->length(), packed.size()) << "each sharer converts a copy of its own";
}

TEST_F(LoaderManagerIITest, SharersAreServedZeroFirstThenTheRequestThenLowestPriorityFirst) {
    hold("s.png");
    // A running 10 keeps even a 0 waiting, so all five later requests are still in the queue when
    // the download ends.
    request("s.png", 10);  // runs, and holds back everything lower, 0 included
    for (const char* name : {"s.png#8a", "s.png#5", "s.png#8b", "s.png#0a", "s.png#0b"}) {
        const std::string label = name;
        // Character 6 of the label is the digit after "#", used as the priority; the letter tells
        // requests of equal priority apart.
        queue()->load(Value(u"s.png"), LoaderInfo::BYTE_LOADER, label[6] - '0', record.complete(label));
    }
    advance(1);
    EXPECT_EQ(fetched(), (Strings{"s.png"}));
    // Serving runs the other way round from starting: the 5 comes before the 8s, and among equals
    // the older request comes first.
    EXPECT_EQ(record.events, (Strings{"s.png#0a bytes:s.png", "s.png#0b bytes:s.png", "s.png bytes:s.png",
                                      "s.png#5 bytes:s.png", "s.png#8a bytes:s.png", "s.png#8b bytes:s.png"}));
}

TEST_F(LoaderManagerIITest, ARequestWhoseTransferRunsGetsATransferOfItsOwn) {
    // A fetcher is free for each request, so both start at once. Sharing covers only requests
    // still waiting when a download ends, and the second one no longer is.
    hold("a.png");
    request("a.png", 8);
    request("a.png", 8);
    advance(1);
    EXPECT_EQ(fetched(), (Strings{"a.png", "a.png"}));
    EXPECT_EQ(record.events.size(), 2u);
}

TEST_F(LoaderManagerIITest, AFailureCallsTheErrorCallbackThenCompletesEveryoneWithNothing) {
    hooks.missing(at(u"gone.png"));
    // Keeps both requests for the missing file waiting, so that one failed download has to answer
    // them together.
    fillOrdinaryFetchers();
    request("gone.png", 9);
    // Upper case and a query do not make another address here: the request shares the failure of
    // gone.png. Its error callback is not called, only its completion.
    queue()->load(Value(u"GONE.png?x=1"), LoaderInfo::DISPLAY_LOADER, 8, record.complete("sharer"), nullptr,
                  record.error("sharer"));
    advance(1);
    advance(1);
    // The three fillers complete first, so the last three events are those of the failure, with
    // the error before any completion.
    const Strings last(record.events.end() - 3, record.events.end());
    EXPECT_EQ(last, (Strings{"gone.png error", "gone.png none", "sharer none"}));
    EXPECT_TRUE(queue()->hasFailed(u"gone.png"));

    record.events.clear();
    request("gone.png", 8);
    // The address is remembered as failed, so the second request neither fetches nor calls its
    // error callback.
    EXPECT_EQ(record.events, (Strings{"gone.png none"})) << "inside load, without an error call";
}

TEST_F(LoaderManagerIITest, CallbacksThatReenterLoadSeeEachRequestServedOnce) {
    // With the store open, a download is kept and can serve later requests for its url, which the
    // nested loads below rely on.
    openStore();
    hold("a.png");
    hold("b.png");
    request("a.png", 8);
    advance(1);  // a.png is loaded and stored
    request("b.png", 9);  // holds its two sharers back
    // The lower sharer is served first and asks for b again: that load's store sweep serves the
    // other sharer, still waiting, and then the store serves the new request.
    queue()->load(Value(u"b.png"), LoaderInfo::BYTE_LOADER, 7, flash::makeFunction([this](std::span<const Value>) {
                      record.events.push_back("b.first");
                      queue()->load(Value(u"b.png"), LoaderInfo::BYTE_LOADER, 8, record.complete("b.again"));
                      return Value();
                  }));
    queue()->load(Value(u"b.png"), LoaderInfo::BYTE_LOADER, 8, record.complete("b.last"));
    // A request served inside load whose callback loads again: its own completion came first.
    queue()->load(Value(u"a.png"), LoaderInfo::BYTE_LOADER, 8, flash::makeFunction([this](std::span<const Value>) {
                      record.events.push_back("a.inside");
                      queue()->load(Value(u"a.png"), LoaderInfo::BYTE_LOADER, 8, record.complete("a.nested"));
                      return Value();
                  }));
    // Both came without the clock moving. The outer callback had already started when it asked
    // again, so the nested completion follows it.
    EXPECT_EQ(Strings(record.events.end() - 2, record.events.end()), (Strings{"a.inside", "a.nested bytes:a.png"}));
    record.events.clear();
    advance(1);
    Strings ofB;
    for (const auto& e : record.events)
        if (e[0] == 'b') ofB.push_back(e);
    // Each label appears once. After b.first has asked again, control returns to the sharing pass,
    // which must notice that b.last was already served by the nested load and not call it a second
    // time.
    EXPECT_EQ(ofB, (Strings{"b.png bytes:b.png", "b.first", "b.last bytes:b.png", "b.again bytes:b.png"}));
}

TEST_F(LoaderManagerIITest, ACallbackThatThrowsStillEndsItsRequestAndTheQueueGoesOn) {
    fillOrdinaryFetchers();
    hold("x.png");
    hold("y.png");
    hooks.missing(at(u"bad.png"));
    // Used once as a completion callback and once as an error callback, so both ways out of the
    // queue's code are covered.
    const auto thrower = flash::makeFunction([](std::span<const Value>) -> Value { throw flash::Error(u"callback broke"); });
    queue()->load(Value(u"x.png"), LoaderInfo::BYTE_LOADER, 9, thrower);
    request("x.png", 8);  // a sharer, served after the request that throws
    // Its error callback throws, but its completion is an ordinary recorded one, which shows
    // whether the failure still reaches the end of the request.
    queue()->load(Value(u"bad.png"), LoaderInfo::BYTE_LOADER, 8, record.complete("bad.png"), nullptr, thrower);
    advance(1);  // x (9) starts; bad waits behind it
    advance(1);  // x ends: its callback throws, the sharer is served, bad starts
    EXPECT_EQ(record.events, (Strings{"f1.png bytes:f1.png", "f2.png bytes:f2.png", "f3.png bytes:f3.png",
                                      "x.png bytes:x.png"}));
    advance(1);  // bad fails: its error callback throws, and it still completes
    EXPECT_EQ(record.events.back(), "bad.png none");
    // Started after both throws: a transfer still counted as running would hold this request back
    // or leave it unfinished.
    request("y.png", 8);
    advance(1);
    EXPECT_EQ(record.events.back(), "y.png bytes:y.png");
    // One error for each throw: the queue carries on, but the errors are still reported and not
    // swallowed.
    EXPECT_EQ(uncaught.size(), 2u);
}

TEST_F(LoaderManagerIITest, AFailedModuleIsAnsweredAtOnceUntilAnExplicitRetry) {
    hooks.missing(at(u"mod.swf"));
    request("mod.swf", 8, LoaderInfo::MODULE_LOADER);
    advance(1);
    EXPECT_EQ(record.events, (Strings{"mod.swf error", "mod.swf none"}));
    record.events.clear();
    request("mod.swf", 8, LoaderInfo::MODULE_LOADER);
    // The clock has not moved, so the answer came from inside load, and this time without an error
    // call.
    EXPECT_EQ(record.events, (Strings{"mod.swf none"}));

    // A retry with removeLoaded, or with a value "rnd", goes to the host and the server again.
    for (const bool byRnd : {false, true}) {
        hooks.calls.clear();
        // The two ways to retry are tried one at a time: the first round passes null values with
        // removeLoaded set, the second a value "rnd" with removeLoaded off.
        queue()->load(Value(u"mod.swf"), LoaderInfo::MODULE_LOADER, 8, record.complete("retry"), nullptr, nullptr,
                      flash::null, byRnd ? Value(flash::newObject({{u"rnd", Value(5)}})) : Value(flash::null),
                      Value(u"GET"), !byRnd);
        ASSERT_FALSE(hooks.calls.empty());
        // The host is asked about the address again, which would not happen if the remembered
        // failure had answered.
        EXPECT_EQ(hooks.calls.front(), "__isMissing http://h/mod.swf");
        advance(1);
        EXPECT_EQ(record.events.back(), "retry none");
    }
}

TEST_F(LoaderManagerIITest, AModuleLoadedOnceIsAnsweredAtOnceEvenForAnExplicitRetry) {
    hold("m.swf", loader_standins::builtMovie("module"));
    request("m.swf", 8, LoaderInfo::MODULE_LOADER);
    // A module needs a runtime load after its download, so one step of the clock is not enough;
    // the test runs until the completion arrives.
    ASSERT_TRUE(player.runUntil([this] { return !record.events.empty(); }, 1000));
    EXPECT_EQ(record.events, (Strings{"m.swf object"}));
    // The capital M still matches the loaded module, and even removeLoaded does not make it load
    // twice.
    queue()->load(Value(u"M.swf"), LoaderInfo::MODULE_LOADER, 8, record.complete("again"), nullptr, nullptr,
                  flash::null, flash::null, Value(u"GET"), true);
    // The module's classes are already there, so the request is completed without any content.
    EXPECT_EQ(record.events.back(), "again none");
    EXPECT_EQ(fetched().size(), 1u);
}

TEST_F(LoaderManagerIITest, EachKindGetsItsOwnForm) {
    struct Case {
        int32_t type;
        std::string content;
        std::string expected;
    };
    // Kind TEXT_LOADER hands out plain bytes, and only the two compress kinds decode to a text.
    // Content that does not suit its kind completes with nothing, and the number 6 is treated like
    // bytes.
    const std::vector<Case> cases = {
        {LoaderInfo::BYTE_LOADER, "raw", "bytes:raw"},
        {LoaderInfo::TEXT_LOADER, "raw", "bytes:raw"},
        {LoaderInfo::UN_COMPRESS_TEXT_LOADER, "plain", "text:plain"},
        {LoaderInfo::COMPRESS_TEXT_LOADER, loader_standins::zlibOf("packed"), "text:packed"},
        {LoaderInfo::COMPRESS_TEXT_LOADER, "not zlib", "none"},
        {LoaderInfo::DISPLAY_LOADER, loader_standins::picture(), "object"},
        {LoaderInfo::DISPLAY_LOADER, "neither picture nor movie", "none"},
        {6, "any", "bytes:any"},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        // A new name for each case, so that no earlier load or failure of the same url can answer
        // the request.
        const std::string name = "k" + std::to_string(i) + ".png";
        hold(name, cases[i].content);
        request(name, 8, cases[i].type, noValues());
        // Waits for the event instead of a fixed time, because display kinds end later than their
        // download.
        ASSERT_TRUE(player.runUntil([&] { return record.events.size() == i + 1; }, 1000)) << name;
        EXPECT_EQ(record.events.back(), name + " " + cases[i].expected);
    }
}

TEST_F(LoaderManagerIITest, TheStoreServesUrlsLoadedBeforeInsideLoadOrAtTheirTurn) {
    openStore();
    hold("p.png");
    request("p.png", 8);
    advance(1);
    ASSERT_EQ(fetched().size(), 1u);
    record.events.clear();
    request("p.png", 8);
    // Served from the store during the call, with no second download.
    EXPECT_EQ(record.events, (Strings{"p.png bytes:p.png"}));
    // With all three fetchers busy, the next two requests must wait, which shows that removeLoaded
    // and "rnd" keep the store from answering inside load.
    fillOrdinaryFetchers();
    record.events.clear();
    queue()->load(Value(u"p.png"), LoaderInfo::BYTE_LOADER, 8, record.complete("fresh"), nullptr, nullptr, flash::null,
                  flash::null, Value(u"GET"), true);
    request("p.png", 8, LoaderInfo::BYTE_LOADER, Value(flash::newObject({{u"rnd", Value(1)}})));
    EXPECT_TRUE(record.events.empty()) << "both wait for their turn";
    advance(1);
    // Event 0 is the first filler's end, which gives the waiting requests their turn. The newer
    // one, with "rnd", is served before "fresh".
    EXPECT_EQ(Strings(record.events.begin() + 1, record.events.begin() + 3),
              (Strings{"p.png bytes:p.png", "fresh bytes:p.png"}));
    // One download of p.png and three fillers make 4.
    EXPECT_EQ(fetched().size(), 4u) << "the store served both without a download";
}

TEST_F(LoaderManagerIITest, LineageAKeepsAllButTextsVersionTablesMapsAndTitles) {
    openStore();
    struct Case {
        std::string url;
        int32_t type;
        bool kept;
    };
    // Known to the version table, each is fetched under its md5 key, which the host holds.
    for (const Case& c : std::vector<Case>{{"w/a.dat", 1, true},
                                           {"w/b.maps", 1, false},
                                           {"w/c.titles", 1, false},
                                           {"w/d.maps", 2, true},
                                           {"code_md5.dat", 1, false},
                                           {"w/e.dat", 7, false}}) {
        const std::u16string url = flash::fromUtf8(c.url);
        auto entry = flash::create<com::jostrel::ui::vo::FileVo>();
        // In lineage A the version table holds an entry object per url, and its md5 becomes part
        // of the address that is fetched.
        entry->md5 = u"0123456789abcdef0123456789abcdef";
        ComponentSetting::md5Dic()->set(Value(url), Value(entry));
        // Held under the md5 address and not the plain url, so the load succeeds only if the queue
        // builds the same address.
        hooks.hold(at(queue()->getMd5PathByUrl(url)), c.type == 2 ? loader_standins::picture() : "data");
        request(c.url, 8, c.type);
        advance(1);
        ASSERT_TRUE(player.runUntil([&] { return !record.events.empty() && record.events.back().rfind(c.url, 0) == 0; }, 1000));
        // The ending does not decide alone: the ".maps" file is kept when loaded as a picture with
        // kind 2 and not when loaded as bytes.
        EXPECT_EQ(LoaderSavingManager::checkIsCached(url), c.kept) << c.url;
    }
}

TEST_F(LoaderManagerIITest, LineageBKeepsEveryFileWhoseMd5TheVersionListKnows) {
    start(EditionId::PortugueseB);
    openStore();
    struct Case {
        std::string url;
        int32_t type;
        bool listed;  // the version list gives its md5; otherwise it has the marker
    };
    // Every kind appears as listed, and bytes, pictures and texts also as unlisted, so the results
    // show that the listing decides and the kind does not. The ".maps" file that lineage A leaves
    // out is kept here.
    for (const Case& c : std::vector<Case>{{"w/a.dat", LoaderInfo::BYTE_LOADER, true},
                                           {"w/b.maps", LoaderInfo::BYTE_LOADER, true},
                                           {"w/c.png", LoaderInfo::DISPLAY_LOADER, true},
                                           {"w/d.txt", LoaderInfo::COMPRESS_TEXT_LOADER, true},
                                           {"w/e.txt", LoaderInfo::TEXT_LOADER, true},
                                           {"w/f.dat", LoaderInfo::BYTE_LOADER, false},
                                           {"w/g.png", LoaderInfo::DISPLAY_LOADER, false},
                                           {"w/h.txt", LoaderInfo::TEXT_LOADER, false}}) {
        const std::u16string url = flash::fromUtf8(c.url);
        // In lineage B the list holds the md5 text itself, not an entry object as in lineage A.
        if (c.listed) ComponentSetting::md5Dic()->set(Value(url), Value(u"0123456789abcdef0123456789abcdef"));
        // Each kind gets content it can convert, so that a broken conversion cannot be the reason
        // a file is not kept.
        const std::string content = c.type == LoaderInfo::DISPLAY_LOADER        ? loader_standins::picture()
                                    : c.type == LoaderInfo::COMPRESS_TEXT_LOADER ? loader_standins::zlibOf("text")
                                                                                 : "data";
        // Held at the plain address, because lineage B does not put the md5 into the path.
        hooks.hold(at(url), content);
        request(c.url, 8, c.type);
        advance(1);
        // Events pile up over the cases, so the wait looks for a last event that begins with this
        // url.
        ASSERT_TRUE(player.runUntil([&] { return !record.events.empty() && record.events.back().rfind(c.url, 0) == 0; }, 1000))
            << c.url;
        EXPECT_EQ(LoaderSavingManager::checkIsCached(url), c.listed) << c.url;
    }
}

TEST_F(LoaderManagerIITest, LineageAFetchesTheVersionedAddressWithOnlyTheVersionValue) {
    // The file is missing on purpose: only the address asked for and the values sent matter, and a
    // failed request reports both.
    hooks.missing(at(u"ui/pt/xml/xml_abc.png"));
    auto entry = flash::create<com::jostrel::ui::vo::FileVo>();
    entry->md5 = u"abc";
    ComponentSetting::md5Dic()->set(Value(u"ui/pt/xml/xml.png"), Value(entry));
    // Versions are found in two steps: the url gives the md5 "abc", and the md5 gives the version
    // 7.
    queue()->verFiles->set(Value(u"abc"), Value(7));
    request("UI/pt/XML/xml.png?x=1", 8, LoaderInfo::BYTE_LOADER, Value(flash::newObject({{u"y", Value(2)}})));
    // Lower case, with the md5 before the ending, and without the caller's "?x=1".
    EXPECT_EQ(hooks.calls.front(), "__isMissing http://h/ui/pt/xml/xml_abc.png");
    advance(1);
    const auto info = record.infoOf("UI/pt/XML/xml.png?x=1");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->url(), u"ui/pt/xml/xml.png");
    // The caller's y is dropped as well, leaving "ver" as the only value sent.
    EXPECT_EQ(info->urlArgs.toObject()->dynamicProperties().size(), 1u);
    EXPECT_EQ(info->urlArgs.toObject()->getProperty(u"ver"), Value(7));
    EXPECT_EQ(queue()->getMd5PathByUrl(u"UI/pt/xml/xml.png"), u"UI/pt/xml/xml_abc.png")
        << "the table is asked for the lower-cased url, the url itself is kept";
    // A url the table does not know comes back unchanged.
    EXPECT_EQ(queue()->getMd5PathByUrl(u"other.png"), u"other.png");
}

TEST_F(LoaderManagerIITest, QueryValuesOfAddressesWithoutVersionPerLineage) {
    struct Case {
        EditionId edition;
        int32_t type;
        bool callerValues;
        std::string expected;  // the query values sent: "random" for a random rnd
    };
    // Values from the caller replace the added rnd entirely. Without them, lineage A adds one to a
    // compressed text but not to a display file, while lineage B gives a display file a fixed text
    // and an uncompressed text a random number.
    const std::vector<Case> cases = {
        {EditionId::PortugueseA, LoaderInfo::COMPRESS_TEXT_LOADER, false, "rnd=random"},
        {EditionId::PortugueseA, LoaderInfo::COMPRESS_TEXT_LOADER, true, "x=1"},
        {EditionId::PortugueseA, LoaderInfo::DISPLAY_LOADER, false, ""},
        {EditionId::PortugueseB, LoaderInfo::DISPLAY_LOADER, false, "rnd=quillon"},
        {EditionId::PortugueseB, LoaderInfo::DISPLAY_LOADER, true, "x=1"},
        {EditionId::EnglishB, LoaderInfo::UN_COMPRESS_TEXT_LOADER, false, "rnd=random"},
    };
    for (const Case& c : cases) {
        start(c.edition);
        hooks.missing(at(u"q.png"));
        record.events.clear();
        request("q.png", 8, c.type, c.callerValues ? Value(flash::newObject({{u"x", Value(1)}})) : Value(flash::null));
        advance(1);
        const auto info = record.infoOf("q.png");
        ASSERT_TRUE(info);
        std::string sent;
        for (const auto& [name, value] : info->urlArgs.toObject()->dynamicProperties()) {
            // A random rnd is recognised by its range, from 0 up to but not including 1, so the
            // caller's x=1 is printed as it is.
            const bool random = value.isNumber() && value.toNumber() >= 0 && value.toNumber() < 1;
            sent += flash::toUtf8(name) + "=" + (random ? "random" : flash::toUtf8(value.toString()));
        }
        EXPECT_EQ(sent, c.expected) << static_cast<int>(c.edition) << " kind " << c.type;
    }
    // Lineage B: the md5 of the version list, at the plain address.
    start(EditionId::PortugueseB);
    // Known to the version list, so rnd carries the md5 in place of the fixed text, and a changed
    // file gets a changed query.
    ComponentSetting::md5Dic()->set(Value(u"v.png"), Value(u"abc"));
    hooks.missing(at(u"v.png"));
    request("v.png", 8, LoaderInfo::DISPLAY_LOADER);
    advance(1);
    EXPECT_EQ(record.infoOf("v.png")->urlArgs.toObject()->getProperty(u"rnd"), Value(u"abc"));
}

TEST_F(LoaderManagerIITest, DropsLeaveRunningTransfersWithoutTheirCallbacks) {
    fillOrdinaryFetchers();
    hold("keep.png");
    hold("drop.png");
    request("keep.png", 1);
    request("drop.png", 8);
    // Drops the waiting 8 but keeps the waiting 1.
    queue()->removeCanClearList();
    EXPECT_FALSE(queue()->hasPrority(8));
    EXPECT_TRUE(queue()->hasPrority(1));
    // The dropped url's running transfer keeps going but its request's callbacks are gone.
    queue()->load(Value(u"f1.png"), LoaderInfo::BYTE_LOADER, 8, record.complete("f1.waiting"));
    // The waiting f1 request is dropped, and its url takes the callbacks of the running f1
    // transfer with it. The running f2 has priority 8 too, but no waiting request was dropped for
    // its url, so it still completes.
    queue()->clearLoaderInfoBypriority(8);
    advance(1);
    advance(1);
    EXPECT_EQ(std::count(record.events.begin(), record.events.end(), "f1.png bytes:f1.png"), 0);
    EXPECT_EQ(std::count(record.events.begin(), record.events.end(), "f1.waiting bytes:f1.png"), 0);
    EXPECT_EQ(std::count(record.events.begin(), record.events.end(), "drop.png bytes:drop.png"), 0);
    // Started once the ordinary transfers had ended, which shows that the drops did not stop the
    // queue.
    EXPECT_EQ(std::count(record.events.begin(), record.events.end(), "keep.png bytes:keep.png"), 1);
    EXPECT_EQ(std::count(record.events.begin(), record.events.end(), "f2.png bytes:f2.png"), 1);
}

TEST_F(LoaderManagerIITest, ForgettingACallbackLetsAConvertingModuleLoadSilently) {
    hold("m.swf", loader_standins::builtMovie("module"));
    // Kept in a variable because the queue finds the request by this same function object; a
    // second record.complete would be a different one.
    const auto complete = record.complete("m.swf");
    queue()->load(Value(u"m.swf"), LoaderInfo::MODULE_LOADER, 9, complete);
    // Served after the module's request, while its loader converts.
    queue()->load(Value(u"m.swf"), LoaderInfo::BYTE_LOADER, 8, flash::makeFunction([this, complete](std::span<const Value>) {
                      // At this moment the download is over but the module's runtime load is not,
                      // so the callback is removed between the two.
                      queue()->clearLoaderInfoByCompleteFunction(complete);
                      return Value();
                  }));
    // With no callback left to wait for, the module's class appearing in the framework's domain is
    // the sign that it loaded.
    ASSERT_TRUE(player.runUntil(
        [] { return com::jostrel::loader::DisplayLoader::Context()->applicationDomain->hasDefinition(u"test.loader.Widget"); },
        1000));
    // Gives a completion that comes after the class time to show up before the list is checked for
    // being empty.
    advance(10);
    EXPECT_TRUE(record.events.empty());
}

TEST_F(LoaderManagerIITest, EditionsDifferInTheLoadSignatureAndTheVersionMembers) {
    auto domain = testing_preloader::preloaderDomain();
    auto cls = domain->getDefinition(u"com.jostrel.loader.LoaderManagerII");
    // Calling by name passes exactly these eleven arguments; lineage A's load accepts that many.
    const Value eleven[] = {Value(u""), Value(1), Value(8), Value(record.complete("empty")), Value(), Value(),
                            Value(), Value(), Value(u"GET"), Value(false), Value(true)};
    queue()->callProperty(u"load", eleven);
    EXPECT_TRUE(record.events.empty()) << "lineage A ignores an empty url";
    EXPECT_EQ(cls->getProperty(u"VER_FLAG"), Value(u"ver"));
    EXPECT_TRUE(queue()->getProperty(u"verFiles").as<flash::utils::Dictionary>());

    // The class object was obtained under lineage A and is used again below, so the members it
    // offers follow the edition that is running and not the one it was fetched under.
    start(EditionId::EnglishB2);
    // The same arguments are too many for this edition's load, which refuses the call instead of
    // ignoring the extra one.
    EXPECT_THROW(queue()->callProperty(u"load", eleven), flash::ArgumentError);
    EXPECT_THROW(cls->getProperty(u"VER_FLAG"), flash::ReferenceError);
    EXPECT_THROW(queue()->getProperty(u"verFiles"), flash::ReferenceError);
    EXPECT_THROW(queue()->callProperty(u"getMd5PathByUrl", std::vector<Value>{Value(u"a")}), flash::ReferenceError);
}

}  // namespace
