// The client boot: the store switch by runtime version, the progress of the two downloads per
// edition, the mirror of the client's start-up per lineage, the stall watchdog, the UI pack in both
// forms and when damaged, a client that cannot start (its reports, the store's copy forgotten, the
// bounded retry and the error text), and the end on the client's ready core.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "com/jostrel/loader/LoaderSavingManager.h"
#include "com/jostrel/loader/data/LoaderInfo.h"
#include "com/jostrel/ui/ComponentFactory.h"
#include "com/jostrel/ui/ComponentModel.h"
#include "edition/Editions.h"
#include "flash/core/Utf8.h"
#include "flash/events/Event.h"
#include "flash/events/EventDispatcher.h"
#include "flash/system/Capabilities.h"
#include "gameserver/Content.h"
#include "gameserver/ModuleFiles.h"
#include "preloader/preloader/BootFixture.h"
#include "standin/client/ClientRecord.h"
#include "standin/client/kavor/lunch/StartupResourcesLoader.h"

namespace {

using boottest::BootFixture;
using com::jostrel::loader::LoaderSavingManager;
using com::jostrel::loader::data::LoaderInfo;
using edition::EditionId;
using flash::Value;
using gameserver::ClientFiles;
using gameserver::UiPack;
using preloader::NormalLuncher;
using State = NormalLuncher::State;

// Builds a download report by hand, so that a test can pass a progress handler exact byte counts,
// including a total of 0 or NaN, without a real download having to produce them.
std::shared_ptr<LoaderInfo> report(double loaded, double total, const std::u16string& url) {
    auto info = flash::create<LoaderInfo>();
    info->setUrl(Value(url));
    info->bytesLoaded = loaded;
    info->bytesTotal = total;
    return info;
}

std::string utf8(const std::u16string& s) {
    return flash::toUtf8(s);
}

// Asks the shared component factory, the place where the pack's documents end up. A non-null set
// proves that a document was parsed and registered, not merely that its bytes were read.
bool registered(const char16_t* set) {
    return com::jostrel::ui::ComponentFactory::Instance()->model()->getSet(set) != nullptr;
}

// A pack body of raw records, in one zlib stream.
std::string rawRecords(const std::string& records) {
    return gameserver::zlibCompressed(records);
}

// Writes one record of the pack: a signed length byte, the name, four length bytes with the
// highest first, then the document. A length of 9999 is 0x270F and goes out as 00 00 27 0F. Both
// lengths are passed apart from the text they describe, so a caller can make them disagree with
// it, which is how the damaged records below are made.
std::string record(int8_t nameLength, const std::string& name, uint32_t length, const std::string& document) {
    std::string out(1, static_cast<char>(nameLength));
    out += name;
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((length >> shift) & 0xFF));
    return out + document;
}

// The smallest document with a visible effect: once it is parsed, the factory has a set named
// oneFormat, and the cases that use it look for that name.
const std::string kDocument = R"(<styles name="one"><set type="flash.text.TextFormat" stylename="oneFormat" args="Arial,12"/></styles>)";

// Changes the process-wide runtime version for one scope. The destructor puts the earlier text
// back even when an assertion leaves the scope early, so later tests do not run under a foreign
// version.
class VersionText {
public:
    // The old text is saved in the initializer list, which runs before the body overwrites it.
    explicit VersionText(std::u16string text) : before_(flash::system::Capabilities::version()) {
        flash::system::Capabilities::setVersion(std::move(text));
    }
    ~VersionText() { flash::system::Capabilities::setVersion(before_); }

private:
    std::u16string before_;
};

}  // namespace

// The store flag is read directly after lunch(), with no clock advance, so the switch has to
// happen inside that call. In the rows of the switching editions, major version 21 turns the store
// off and another number, or none, turns it on.
TEST(NormalLuncher, TheLocalStoreIsSwitchedByTheRuntimesMajorVersionWhereTheEditionSwitchesIt) {
    struct Case {
        EditionId edition;
        std::u16string version;
        bool before, after;
    };
    // The starting values are chosen so that a wrong decision shows. PortugueseA and TurkishA
    // begin with the opposite of the expected result. The other editions begin with the expected
    // one, on a version that would flip it if they switched: EnglishB on version 20 stays false,
    // where a switch would give true.
    for (const auto& c : std::vector<Case>{{EditionId::PortugueseA, u"AND 21,0,0,0", true, false},
                                           {EditionId::PortugueseA, u"AND 20,0,0,0", false, true},
                                           {EditionId::PortugueseA, u"AND 22,1,0,0", false, true},
                                           {EditionId::PortugueseA, u"AND", false, true},  // no number: 0
                                           {EditionId::TurkishA, u"WIN 21,0,0,0", true, false},
                                           {EditionId::EnglishA, u"AND 21,0,0,0", true, true},
                                           {EditionId::PortugueseB, u"AND 21,0,0,0", true, true},
                                           {EditionId::EnglishB, u"AND 20,0,0,0", false, false},
                                           {EditionId::EnglishB2, u"AND 21,0,0,0", true, true}}) {
        BootFixture f(c.edition);
        // The version has to be in place before lunch(), which reads it.
        VersionText version(c.version);
        LoaderSavingManager::setOPEN_SHARED(c.before);
        f.lunch();
        EXPECT_EQ(LoaderSavingManager::OPEN_SHARED(), c.after) << int(c.edition) << " " << utf8(c.version);
    }
}

// Feeds both progress handlers by hand and checks the total and the item text after each report.
// Six sixteenths of 100 belong to the code module and one to the pack. The shown total is cut to a
// whole number, and 1 stands in where nothing is loaded or the fraction is not a finite number.
TEST(NormalLuncher, TheTwoDownloadsFillTheirSixteenthsAndEachEditionLabelsTheFile) {
    struct Case {
        EditionId edition;
        std::u16string label;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const auto& c : std::vector<Case>{{EditionId::PortugueseA, u"Carregando    "},
                                           {EditionId::TurkishA, u"Yükleniyor    "},
                                           {EditionId::EnglishA, u"Uploading... "},
                                           {EditionId::PortugueseB, u"Carregando    "},
                                           {EditionId::EnglishB, u"正在加载... "},
                                           {EditionId::EnglishB2, u"正在加载... "}}) {
        const std::string label = std::to_string(int(c.edition));
        BootFixture f(c.edition);
        f.holdClient();
        auto boot = f.lunch();
        const std::u16string code = NormalLuncher::codeAddress(), pack = NormalLuncher::packAddress();
        struct Report {
            double loaded, total;
            int32_t shown;
        };
        // The code module covers 0 to 37.5: nothing loaded shows 1, and a total of 0 shows 1 too.
        for (const auto& r : std::vector<Report>{{0, 400, 1}, {200, 400, 18}, {400, 400, 37}, {5, 0, 1}}) {
            boot->__moduleProgressHandler(report(r.loaded, r.total, code));
            EXPECT_EQ(f.panel->totals.back(), r.shown) << label << " " << r.loaded;
            const auto& [fraction, text] = f.panel->items.back();
            if (r.total > 0) {
                EXPECT_EQ(fraction, r.loaded / r.total) << label;
            }
            EXPECT_EQ(utf8(text), utf8(c.label + u"2.png")) << label;
        }
        // The last report had a total of 0. Its fraction reaches the panel's item as it is, not
        // finite; the fallback to 1 applies to the total alone.
        EXPECT_FALSE(std::isfinite(f.panel->items.back().first)) << label;
        // The pack's reports count only in the pack stage, so the boot has to get there first.
        // From here on the clock is not advanced, which keeps it in that stage while the reports
        // are fed in.
        ASSERT_TRUE(f.runTo(boot, State::Pack)) << label;
        // The pack covers the next sixteenth: 37.5 to 43.75.
        for (const auto& r : std::vector<Report>{{0, 100, 37}, {50, 100, 40}, {100, 100, 43}, {1, nan, 1}}) {
            boot->onLoadZipProgress(report(r.loaded, r.total, pack));
            EXPECT_EQ(f.panel->totals.back(), r.shown) << label << " " << r.loaded;
            EXPECT_EQ(utf8(f.panel->items.back().second), utf8(c.label + u"xml.png")) << label;
        }
        // Reports of the other stage change nothing.
        const size_t shown = f.panel->totals.size();
        // In the module stage this report would show 18. A late one must not pull the total back
        // once the pack is loading.
        boot->__moduleProgressHandler(report(1, 2, code));
        EXPECT_EQ(f.panel->totals.size(), shown) << label;
    }
}

// With the module already loaded before lunch(), the boot passes through its module stage without
// a progress report. The lowest total the pack can show is 37.5 cut to 37, so a smaller one would
// have come from the module.
TEST(NormalLuncher, AModuleThatThePreloadBroughtCompletesAtOnceSoTheFirstTotalIsThePacks) {
    BootFixture f(EditionId::PortugueseA);
    f.holdClient();
    f.holdPack();
    f.loadClientModule();
    auto boot = f.lunch();
    ASSERT_TRUE(f.runTo(boot, State::Mirroring)) << (f.uncaught.empty() ? "" : f.uncaught.front());
    // No module progress: nothing below the pack's share and no item of the module.
    for (const int32_t total : f.panel->totals) EXPECT_GE(total, 37);
    for (const auto& item : f.panel->items) EXPECT_NE(utf8(item.second), "Carregando    2.png");
    size_t modules = 0;
    for (const auto& address : f.hooks.fetched) modules += address == NormalLuncher::codeAddress();
    EXPECT_EQ(modules, 1u) << "the preload's download only";
}

namespace {

// A boot whose client has started and stands still (the stalling build stops at its core item),
// so that the test sets what its start-up loader reports.
struct Mirroring {
    explicit Mirroring(EditionId id) : f(id) {
        f.holdClient(ClientFiles::Build::Stalling);
        f.holdPack();
        boot = f.lunch();
        // The && skips the second wait when the boot did not reach mirroring. The client counts as
        // standing still once its start-up loader is at step 3.
        ready = f.runTo(boot, State::Mirroring) && f.runUntil([&] {
            auto loader = f.startupLoader();
            return loader && loader->getProperty(u"step").toInt32() == 3;
        }, 10000);
        f.player.advance(2000);  // the stand-in's steps are over
        loader = std::dynamic_pointer_cast<kavor::lunch::StartupResourcesLoader>(f.startupLoader());
    }
    // The client's state for the next frames.
    void client(double t, int32_t s, double totalPro, double subPro = 0, const std::u16string& item = u"core") {
        loader->setTemplateProgress(t);
        loader->step = s;
        f.setClientProgress(totalPro, subPro, item);
    }
    void frame() { f.player.advance(34); }
    // Returns just the totals that the panel received while frames ran. The start is kept as an
    // index, because the vector may reallocate as totals are added and would invalidate an
    // iterator.
    std::vector<int32_t> totalsOf(const std::function<void()>& frames) {
        const size_t before = f.panel->totals.size();
        frames();
        return {f.panel->totals.begin() + static_cast<long>(before), f.panel->totals.end()};
    }

    // The fixture is declared first and so destroyed last, after the boot and the loader that were
    // made from it.
    BootFixture f;
    std::shared_ptr<NormalLuncher> boot;
    std::shared_ptr<kavor::lunch::StartupResourcesLoader> loader;
    bool ready = false;
};

}  // namespace

// On lineage A a template progress above 0 wins over the step and gives 75 plus its whole part, so
// 12 gives 87. Without it step 5 gives 99, step 7 leaves the total alone, and the other steps
// tried use the band. The expected band values fit 43 plus the whole part of totalPro held between
// 1 and 99: 30.6 gives 73, 150 gives 142 and -20 gives 44.
TEST(NormalLuncher, LineageAShowsTheTemplateProgressThenTheLastStepThenTheTotalBand) {
    Mirroring m(EditionId::PortugueseA);
    ASSERT_TRUE(m.ready && m.loader);
    struct Case {
        double t;
        int32_t s;
        double totalPro;
        std::vector<int32_t> shown;  // over two frames
    };
    // The rows run in order on one boot, and the order matters for the band, which reports
    // changes: the second 44 appears because the row before it left 142. The template progress and
    // step 5 report on both frames, so they expect two equal values.
    for (const auto& c : std::vector<Case>{{0.5, 5, 10, {75, 75}},      // the template progress comes first
                                           {12, 3, 10, {87, 87}},
                                           {0, 5, 10, {99, 99}},        // every frame
                                           {0, 7, 11, {}},              // the total stays
                                           {0, 3, 0, {44}},             // the band: only when it changes
                                           {0, 3, 30.6, {73}},
                                           {0, 3, 150, {142}},
                                           {0, -1, -20, {44}},
                                           // Past the 32-bit range the total is held at its end; no number at all gives 0.
                                           {3e9, 5, -20, {2147483647, 2147483647}},
                                           {1e10, 2, -20, {2147483647, 2147483647}},
                                           {std::numeric_limits<double>::infinity(), 2, -20, {0, 0}}}) {
        m.client(c.t, c.s, c.totalPro);
        EXPECT_EQ(m.totalsOf([&] { m.frame(), m.frame(); }), c.shown) << c.t << " " << c.s << " " << c.totalPro;
    }
    // The item follows the client whatever the total does, and only when it changes.
    m.client(0, 7, 11, 0.25, u"scene");
    const size_t items = m.f.panel->items.size();
    m.frame();
    m.frame();
    ASSERT_EQ(m.f.panel->items.size(), items + 1);
    EXPECT_EQ(m.f.panel->items.back(), (std::pair<double, std::u16string>{0.25, u"scene"}));
}

// The template progress of 12 and step 5 would give 87 or 99 on lineage A. Here both are passed
// over and totalPro alone counts: 25 gives 43 + 25 = 68, reported once over two frames, and 56
// gives 99.
TEST(NormalLuncher, LineageBShowsTheTotalBandWhateverTheStep) {
    Mirroring m(EditionId::PortugueseB);
    ASSERT_TRUE(m.ready && m.loader);
    m.client(12, 5, 25);
    EXPECT_EQ(m.totalsOf([&] { m.frame(), m.frame(); }), (std::vector<int32_t>{68}));
    m.client(0, 7, 56);
    EXPECT_EQ(m.totalsOf([&] { m.frame(); }), (std::vector<int32_t>{99}));
}

// The band value for 20 is 63. If the 99 of step 5 reached the watchdog, the value would go from
// 63 to 99 and back, and the two changes would restart its clock. Because it does not, the second
// 63 counts as unchanged for more than 31 seconds and fires on that single frame.
TEST(NormalLuncher, TheLastStepDoesNotFeedTheWatchdogWhileTheBandDoes) {
    Mirroring m(EditionId::PortugueseA);
    ASSERT_TRUE(m.ready && m.loader);
    m.client(0, 3, 20);
    m.frame();
    // 31 s at the last step: the watchdog is not given 99, so the band's 20 has not changed.
    m.client(0, 5, 20);
    m.f.player.advance(31000);
    EXPECT_EQ(m.f.refreshes(), 0u);
    m.client(0, 3, 20);
    m.frame();
    EXPECT_EQ(m.f.refreshes(), 1u);
    EXPECT_TRUE(m.boot->watchdogFired());
}

// Calls timeRefresh directly on a boot that was not started, so the clock and the value are fully
// under the test's control. Each step advances the clock first and then reports the value. The
// limit is exclusive, the clock starts at the first report, and a boot that has fired stays silent
// even after the value changes.
TEST(NormalLuncher, TheWatchdogFiresOnceWhenOneValueSpansMoreThanThirtySeconds) {
    struct Step {
        double advance;
        int32_t value;
        size_t refreshes;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
    };
    // In the restart row the value turns to 6 at 20000 ms. At 40000 ms it has stood for 20000 ms,
    // which is within the limit, and a further 10001 ms makes 30001 and fires.
    for (const auto& c : std::vector<Case>{
             {"exactly 30000 ms", {{0, 5, 0}, {30000, 5, 0}}},
             {"30001 ms", {{0, 5, 0}, {30001, 5, 1}}},
             {"the first call never fires", {{40000, 5, 0}}},
             {"a change starts the clock again", {{0, 5, 0}, {20000, 6, 0}, {20000, 6, 0}, {10001, 6, 1}}},
             {"silent once fired", {{0, 5, 0}, {30001, 5, 1}, {40000, 5, 1}, {0, 6, 1}, {40000, 6, 1}}},
             {"the module's last 37 and the pack's first 37 are one value", {{0, 37, 0}, {30001, 37, 1}}}}) {
        BootFixture f(EditionId::PortugueseA);
        auto boot = flash::create<NormalLuncher>();
        for (const auto& s : c.steps) {
            f.player.advance(s.advance);
            boot->timeRefresh(s.value);
            EXPECT_EQ(f.refreshes(), s.refreshes) << c.what;
        }
    }
}

// The same watchdog through the real mirror, with a client that stops. 29 seconds is still inside
// the limit, while 34 leaves room for a last change of the total shortly after mirroring began.
// The refresh does not end the boot: it stays in mirroring with the panel up.
TEST(NormalLuncher, AStallingClientHasThePageRefreshedOnceAndTheBootWaits) {
    BootFixture f(EditionId::EnglishA);
    f.holdClient(ClientFiles::Build::Stalling);
    f.holdPack();
    auto boot = f.lunch();
    ASSERT_TRUE(f.runTo(boot, State::Mirroring));
    f.player.advance(29000);
    EXPECT_EQ(f.refreshes(), 0u);
    f.player.advance(5000);
    EXPECT_EQ(f.refreshes(), 1u);
    f.player.advance(60000);
    EXPECT_EQ(f.refreshes(), 1u);
    EXPECT_EQ(boot->state(), State::Mirroring);
    EXPECT_EQ(f.panel->hides, 0);
}

TEST(NormalLuncher, TheMirrorSkipsAFrameWhoseClientObjectsAreAbsent) {
    Mirroring m(EditionId::PortugueseA);
    ASSERT_TRUE(m.ready && m.loader);
    // Takes away the record that the mirror reads its progress from, as if the client had not made
    // it yet. A second of frames must then add no total and no item and throw nothing.
    m.loader->proObj = nullptr;
    const size_t totals = m.f.panel->totals.size(), items = m.f.panel->items.size();
    m.f.player.advance(1000);
    EXPECT_EQ(m.f.panel->totals.size(), totals);
    EXPECT_EQ(m.f.panel->items.size(), items);
    EXPECT_TRUE(m.f.uncaught.empty()) << m.f.uncaught.front();
    // The record back: the mirror goes on.
    m.loader->proObj = flash::newObject({{u"totalPro", Value(1.0)}, {u"subPro", Value(0.5)}, {u"subProName", Value(u"x")}});
    m.frame();
    EXPECT_EQ(m.f.panel->totals.back(), 44);
}

// Runs a whole boot per pack body. A good pack must reach mirroring without a failed start, and a
// damaged one must use up the attempts and end with the error text. The client module is present
// throughout, so the pack is the only thing that can fail.
TEST(NormalLuncher, ThePacksDocumentsGoToTheFactoryAndADamagedPackTakesTheErrorPath) {
    struct Case {
        const char* what;
        EditionId edition;
        std::string body;       // the pack's body
        std::string checkMd5;   // listed, and its check header carries headerMd5
        std::string headerMd5;
        bool starts;
        const char16_t* set;  // a set the documents register; none to look for
    };
    const auto docs = UiPack::documents();
    const std::string zip = UiPack::zip(docs);
    const std::string zipMd5 = gameserver::ResourceSite::md5Of(zip);
    const std::string other(32, 'f');
    // The A editions are given zlib record packs and the B editions ZIP files. In the damaged
    // record rows one field is wrong at a time: the record cut to 6 bytes keeps the length byte,
    // the three name bytes and 2 of the 4 length bytes. Half a ZIP has lost the central directory,
    // which stands at the end of such a file.
    const std::vector<Case> cases = {
        {"records", EditionId::PortugueseA, UiPack::records(docs), "", "", true, u"lightFilter"},
        {"an empty body", EditionId::TurkishA, UiPack::records({}), "", "", true, nullptr},
        {"a name of no bytes", EditionId::EnglishA, rawRecords(record(0, "", kDocument.size(), kDocument)), "", "", true, u"oneFormat"},
        {"a negative name length", EditionId::PortugueseA, rawRecords(record(-3, "abc", kDocument.size(), kDocument)), "", "", false, nullptr},
        {"a length past the end", EditionId::PortugueseA, rawRecords(record(3, "one", 9999, kDocument)), "", "", false, nullptr},
        {"a record cut short", EditionId::PortugueseA, rawRecords(record(3, "one", kDocument.size(), kDocument).substr(0, 6)), "", "", false, nullptr},
        {"no zlib", EditionId::PortugueseA, "these are not zlib bytes", "", "", false, nullptr},
        // An empty or text-only document sets nothing up and is passed by; broken markup fails the pack.
        {"a text-only document", EditionId::PortugueseA,
         rawRecords(record(3, "txt", 5, "hello") + record(3, "one", kDocument.size(), kDocument)), "", "", true, u"oneFormat"},
        {"an empty document", EditionId::TurkishA, rawRecords(record(1, "e", 0, "") + record(3, "one", kDocument.size(), kDocument)),
         "", "", true, u"oneFormat"},
        {"a document of broken markup", EditionId::PortugueseA, rawRecords(record(3, "one", 5, "<a b=")), "", "", false, nullptr},
        {"a header nobody listed", EditionId::PortugueseA, gameserver::ModuleFiles::withCheckHeader(UiPack::records(docs), other), "", "", false, nullptr},
        {"a ZIP behind its header", EditionId::PortugueseB, zip, zipMd5, zipMd5, true, u"grayFilter"},
        {"a header of another md5", EditionId::EnglishB, zip, zipMd5, other, false, nullptr},
        {"a damaged ZIP", EditionId::EnglishB2, zip.substr(0, zip.size() / 2), "", "", false, nullptr},
        {"a ZIP entry of plain text", EditionId::PortugueseB, UiPack::zip({{"a", "hello"}, {"b", kDocument}}), "", "", true, u"oneFormat"},
        {"a ZIP entry of broken markup", EditionId::PortugueseB, UiPack::zip({{"a", "<a b="}}), "", "", false, nullptr},
    };
    for (const auto& c : cases) {
        BootFixture f(c.edition);
        f.holdClient();
        if (c.checkMd5.empty()) {
            f.holdPackBytes(c.body);
        } else {
            f.holdPackBytes(c.body, c.checkMd5);
            // The second hold replaces the body for the same address, so the listed md5 and the
            // md5 in the header disagree while the ZIP itself is intact.
            if (c.headerMd5 != c.checkMd5)  // the listed md5 stays, the header says another
                f.hooks.hold(NormalLuncher::packAddress(), gameserver::ModuleFiles::withCheckHeader(c.body, c.headerMd5));
        }
        auto boot = f.lunch();
        if (c.starts) {
            ASSERT_TRUE(f.runTo(boot, State::Mirroring)) << c.what;
            EXPECT_EQ(boot->failedStarts(), 0) << c.what;
            if (c.set) {
                EXPECT_TRUE(registered(c.set)) << c.what;
            }
        } else {
            // Not a freeze at 43: reported, and after the last attempt the error text.
            ASSERT_TRUE(f.runTo(boot, State::GivenUp)) << c.what;
            EXPECT_EQ(boot->failedStarts(), NormalLuncher::START_ATTEMPTS) << c.what;
            EXPECT_TRUE(boot->errorText()) << c.what;
            // An empty road means that the boot stopped at the pack and did not get as far as
            // handing control to the client.
            EXPECT_TRUE(standin::ClientRecord::last().road.empty()) << c.what << ": the client was not started";
        }
        EXPECT_TRUE(f.uncaught.empty()) << c.what << ": " << f.uncaught.front();
    }
}

// Here the module arrives but its build cannot start, so repeating the attempt cannot help. The
// boot has to drop the stored copy, report each failure, and then stop with the message on the
// stage instead of trying on.
TEST(NormalLuncher, AClientThatCannotStartIsReportedEachTimeItsStoredCopyForgottenAndThenItsErrorTextStays) {
    struct Case {
        EditionId edition;
        std::string message;
    };
    for (const auto& c : std::vector<Case>{{EditionId::PortugueseA, "解析核心库异常，重新请求2.png"},
                                           {EditionId::EnglishA, "Failed to resolve core DB, please refresh2.png"},
                                           {EditionId::EnglishB2, "Failed to resolve core DB, please refresh2.png"}}) {
        const std::string label = std::to_string(int(c.edition));
        BootFixture f(c.edition);
        f.holdClient(ClientFiles::Build::Broken);
        f.holdPack();
        // A copy of the module in the local store, as a start before this one left it.
        LoaderSavingManager::setup();
        LoaderSavingManager::checkCloseShardObject();
        LoaderSavingManager::cacheFile(NormalLuncher::codeAddress(), flash::utils::ByteArray::fromText("old"), u"m");
        // Makes sure that the copy is really in the store. Without this, the check after the boot
        // would pass even if nothing had been removed.
        ASSERT_TRUE(LoaderSavingManager::checkIsCached(NormalLuncher::codeAddress())) << label;

        auto boot = f.lunch();
        ASSERT_TRUE(f.runTo(boot, State::GivenUp)) << label;
        EXPECT_FALSE(LoaderSavingManager::checkIsCached(NormalLuncher::codeAddress())) << label;
        // The reports travel to the server as requests of their own and may still be under way
        // when the boot gives up, so the count is waited for.
        ASSERT_TRUE(f.runUntil([&] { return f.server.errorReports().received().size() == 3; }, 10000)) << label;
        for (const auto& r : f.server.errorReports().received()) {
            EXPECT_EQ(r.userId, BootFixture::USER_ID) << label;
            EXPECT_EQ(r.message, c.message) << label;
        }
        const auto sent = f.server.requests().of("/br/s1/service/logReuest");
        ASSERT_EQ(sent.size(), 3u) << label;
        EXPECT_EQ(sent[0].field("text"), "UserId:123  " + c.message) << label;
        EXPECT_EQ(sent[0].field("level"), "5000") << label;
        // The ran field differs between two reports whose text is the same, so the requests are
        // not identical.
        EXPECT_NE(sent[0].field("ran"), sent[1].field("ran")) << label;
        // The module that arrived stays loaded for the run: it was fetched once.
        size_t modules = 0;
        for (const auto& a : f.hooks.fetched) modules += a == NormalLuncher::codeAddress();
        EXPECT_EQ(modules, 1u) << label;
        ASSERT_TRUE(boot->errorText()) << label;
        EXPECT_EQ(utf8(boot->errorText()->text()), c.message) << label;
        EXPECT_EQ(boot->errorText()->parent(), f.stage.get()) << label;
        // Nothing further: no report loops on.
        f.player.advance(60000);
        EXPECT_EQ(f.server.errorReports().received().size(), 3u) << label;
        EXPECT_TRUE(f.uncaught.empty()) << label << ": " << f.uncaught.front();
    }
}

// A missing module does not stop the boot at once: it goes on to the pack and fails at the start.
// The module is put in place between the two, so the first start fails and the retry, which asks
// for the module again, succeeds.
TEST(NormalLuncher, AModuleThatDidNotArriveIsFetchedAnewOnTheRetryAndTheClientStarts) {
    BootFixture f(EditionId::PortugueseA);
    f.holdPack();
    auto boot = f.lunch();
    // The first module request fails after the queue's own retries; the pack follows.
    ASSERT_TRUE(f.runTo(boot, State::Pack));
    f.holdClient();
    ASSERT_TRUE(f.runTo(boot, State::Mirroring));
    EXPECT_EQ(boot->failedStarts(), 1);
    EXPECT_TRUE(standin::ClientRecord::last().has(u"lunch"));
    ASSERT_TRUE(f.runTo(boot, State::Done, 20000));
    EXPECT_EQ(f.panel->hides, 1);
}

// Counts the requests for the pack by the calls the host recorded, since a request that finds
// nothing brings no file to count.
TEST(NormalLuncher, APackThatDidNotArriveIsFetchedAgainOnTheRetry) {
    BootFixture f(EditionId::PortugueseA);
    f.holdClient();
    auto boot = f.lunch();
    const auto packRequests = [&] {
        const std::string asked = "__isMissing " + utf8(NormalLuncher::packAddress());
        return std::count(f.hooks.calls.begin(), f.hooks.calls.end(), asked);
    };
    // The first request fails after the queue's own retries; the next one goes out again, on a later turn.
    ASSERT_TRUE(f.runUntil([&] { return boot->failedStarts() > 0; }));
    EXPECT_EQ(boot->failedStarts(), 1);
    EXPECT_EQ(boot->state(), State::Pack);
    // When the first failure is seen, the retry has already asked the host, so two requests are on
    // record although one start has failed.
    EXPECT_EQ(packRequests(), 2);
    // That one asked the host before the pack was there and fails as well; the third finds it.
    f.holdPack();
    // The pack appears too late for the second request, which makes a second failed start. The
    // third request finds it before the attempts run out, and two failures leave two reports.
    ASSERT_TRUE(f.runTo(boot, State::Mirroring));
    EXPECT_EQ(boot->failedStarts(), 2);
    EXPECT_EQ(packRequests(), 3);
    ASSERT_TRUE(f.runUntil([&] { return f.server.errorReports().received().size() == 2; }));
    EXPECT_TRUE(f.uncaught.empty()) << f.uncaught.front();
}

// Follows a good boot to its end, with and without a callback. Comparing the whole road fixes the
// order as well: the client is launched, given its parameters and started, then announces its UI
// core and last its core setup, and the boot is done.
TEST(NormalLuncher, TheReadyCoreHidesThePanelCallsTheCallbackOnceAndALaterAnnouncementDoesNothing) {
    for (const bool withCallback : {false, true}) {
        BootFixture f(EditionId::EnglishB);
        f.holdClient();
        f.holdPack();
        auto boot = f.lunch(withCallback);
        ASSERT_TRUE(f.runTo(boot, State::Done, 20000)) << withCallback;
        EXPECT_EQ(f.panel->hides, 1);
        EXPECT_EQ(f.callbacks, withCallback ? 1 : 0);
        const auto& road = standin::ClientRecord::last().road;
        EXPECT_EQ(road, (std::vector<std::u16string>{u"lunch", u"paras", u"start", u"coreUILoadComplete", u"coreSetupLoadComplete"}))
            << withCallback;
        EXPECT_TRUE(standin::ClientRecord::last().sawConfig);
        EXPECT_TRUE(standin::ClientRecord::last().sawUserInfo);
        // Sends the final announcement a second time from the same loader. The checks follow with
        // no clock advance, so a handler still attached would show at once as a second hide or
        // callback.
        flash::events::Event again(NormalLuncher::CORE_SETUP_LOAD_COMPLETE);
        std::dynamic_pointer_cast<flash::events::EventDispatcher>(f.startupLoader())->dispatchEvent(again);
        EXPECT_EQ(f.panel->hides, 1);
        EXPECT_EQ(f.callbacks, withCallback ? 1 : 0);
    }
}
