// The launch choice of the real edition movies against the stand-in server: what the small loading
// view shows while each phase's file stands at half way, an existing player's road through
// "mainloading" and "background.jpg" to the big loading screen and the client boot in every
// edition, the background's size rule and failed downloads that still reach the boot, and a new
// player, whom the choice hands to the new-player road without the big loading screen's files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "Loading.h"
#include "edition/Editions.h"
#include "edition/RunningPreloader.h"
#include "com/jostrel/ui/ComponentSetting.h"
#include "flash/core/NumberText.h"
#include "flash/core/Trace.h"
#include "flash/core/Utf8.h"
#include "flash/display/Bitmap.h"
#include "flash/display/MovieClip.h"
#include "flash/text/TextField.h"
#include "gameserver/LoadingArt.h"
#include "gameserver/LoadingBackground.h"
#include "gameserver/ResourceSite.h"
#include "gameserver/VersionTables.h"
#include "loading/LoadingArt.h"
#include "loading/MaxLoading.h"
#include "loading/SmallLoading.h"
#include "preloader/LaunchFixture.h"
#include "preloader/NormalLuncher.h"
#include "preloader/RegisterLuncher.h"
#include "standin/client/ClientRecord.h"

using edition::EditionId;
using flash::Value;
using launchtest::Params;
using Road = Loading::Road;

namespace {

// Each edition against the platform whose server runs its lineage.
struct Run {
    // The version table phases depend on which lineage the edition belongs to, and the platform
    // must serve the same lineage's files, so these two fields are chosen as a pair.
    EditionId edition;
    std::string platform;
};
// Two tests below take just entries 0 and 3 out of this list, so a change of order changes which
// editions they cover.
const std::vector<Run> kRuns = {{EditionId::PortugueseA, "br"},  {EditionId::TurkishA, "es"},
                                {EditionId::EnglishA, "tr"},     {EditionId::PortugueseB, "tr-ascend"},
                                {EditionId::EnglishB, "br-origins"}, {EditionId::EnglishB2, "hollowmere"}};

std::string nameOf(EditionId id) {
    return flash::toUtf8(edition::Editions::get(id).code);
}

class LaunchChoice : public launchtest::LaunchFixture {
protected:
    // The client's record is static and outlives a test, so it is reset here. A core left ready by
    // an earlier boot would otherwise end runToBootEnd before this run's boot had begun.
    LaunchChoice() {
        standin::ClientRecord::reset();
        flash::setTraceSink([this](const std::u16string& line) { traced.push_back(line); });
    }
    // The sink captured this object, so it is taken out before the members go. This body also runs
    // ahead of the base destructor, so nothing traced while the movie is unloaded there can reach
    // the vanished list.
    ~LaunchChoice() override { flash::setTraceSink(nullptr); }

    // A game page of the platform over plain HTTP (this server listens without TLS).
    Params params(const std::string& platform) const {
        // The usual parameters carry http as "https:", which has the launcher rewrite the config's
        // addresses to https. With the entry erased they keep plain HTTP, and the files after the
        // config can be fetched from this server.
        Params p = pageParams(platform);
        p.erase(u"http");
        return p;
    }
    // Hands out a reference into the fixture's own list, good for the length of the test as long
    // as nothing is added to that list.
    const gameserver::Platform& platform(const std::string& id) const {
        for (const auto& p : platforms)
            if (p.id == id) return p;
        // An id outside the list is a mistake in the test itself, so it ends the test with an
        // exception instead of going on with some other platform.
        throw std::invalid_argument(id);
    }
    // The request paths of the run in order, without the login site's.
    std::vector<std::string> paths() const {
        // Queries are left out here, so a check on a parameter such as rnd has to go to the
        // request records themselves.
        std::vector<std::string> out;
        for (const auto& r : server.requests().all()) out.push_back(r.path);
        return out;
    }
    // Until the client's core is ready and the big loading screen that the boot drives is hidden.
    bool runToBootEnd(const std::shared_ptr<loading::MaxLoading>& screen) {
        // The record is fetched anew on each turn, while the screen is the instance the caller
        // took before the wait. Both conditions must hold in the same turn; 30000 ms is just the
        // upper limit.
        return player.runUntil([&] { return standin::ClientRecord::last().coreReady() && screen->isHidden(); }, 30000);
    }
    // The picture on top of the big loading screen's background place; none without one.
    std::shared_ptr<flash::display::DisplayObject> background() const {
        auto screen = loading::MaxLoading::Instance();
        auto place = loading::LoadingArt::child<flash::display::DisplayObjectContainer>(screen->clip().get(), u"maxLoadingBg");
        // Children are drawn in index order, so the one with the highest index lies on top. A
        // place that is missing or has no children gives null.
        return place && place->numChildren() ? place->getChildAt(place->numChildren() - 1) : nullptr;
    }

    std::vector<gameserver::Platform> platforms = gameserver::defaultPlatforms();  // by id: the paths alone
    std::vector<std::u16string> traced;
};

}  // namespace

// Each phase's file is served with a pause in the middle, and the percentage is read on every turn
// of the loop together with the road's step. Afterwards the value worked out from the bytes sent
// must be among those seen, and no value of a phase may leave its span.
TEST_F(LaunchChoice, TheSmallViewShowsEachPhasesSpanWhileItsFileStandsAtHalfWay) {
    struct Phase {
        Road road;
        std::string file;  // the end of the request path
        // In percent: a file that is f of the way through shows base + f * span. The module's 50
        // and 30, for example, cover 50 to 80.
        double base, span;
    };
    for (const auto& run : {kRuns[0], kRuns[3]}) {
        const std::string label = nameOf(run.edition);
        const auto& p = platform(run.platform);
        const std::string dir = "/" + run.platform + "/s1/";
        const std::string res = gameserver::VersionTables::resourceRoot(p);
        std::vector<Phase> phases;
        const bool lineageA = edition::Editions::get(run.edition).lineage == edition::Lineage::A;
        // Lineage A fetches two tables in one step of the road, and both count over the same 0 to
        // 50. The other lineage has a single check table there.
        if (lineageA) {
            phases.push_back({Road::VersionTables, gameserver::VersionTables::kCodeTable, 0, 50});
            phases.push_back({Road::VersionTables, gameserver::VersionTables::kResourceTable, 0, 50});
        } else {
            phases.push_back({Road::VersionTables, gameserver::VersionTables::kCheckTable, 0, 50});
        }
        phases.push_back({Road::NormalUI, "ui/" + p.language + "/swf/mainloading.swf", 50, 30});
        phases.push_back({Road::LoadingBg, gameserver::LoadingBackground::kFile, 80, 20});
        for (const auto& phase : phases) {
            // Version tables lie in the platform's game directory, the module and the background
            // under the resource root.
            const std::string path = (phase.road == Road::VersionTables ? dir : res) + phase.file;
            // The pause of 300 ms leaves the loop time for several turns in which exactly half of
            // the file has arrived. Without it the half-way value could come and go between two
            // readings.
            breakFile(path, gameserver::Fault::pausedAtHalf(std::chrono::milliseconds(300)));
        }
        // The sizes are looked up in the request list further down, so it must hold this run's
        // requests alone.
        server.clearRequests();
        ASSERT_TRUE(start(run.edition, params(run.platform))) << label;
        // What the small view shows after every turn of the loop, with the road's step at that time.
        std::vector<std::pair<Road, int>> seen;
        // Gives nothing as long as the view has no percentage field yet. std::stoi takes the
        // number at the front of the text and ignores what follows it.
        const auto shown = [&]() -> std::optional<int> {
            auto view = loading::SmallLoading::Instance();
            auto holder = loading::LoadingArt::child<flash::display::DisplayObjectContainer>(view->loadingMc().get(), u"PercentageMc");
            auto field = loading::LoadingArt::child<flash::text::TextField>(holder.get(), u"txtPercent");
            if (!field) return std::nullopt;
            return std::stoi(flash::toUtf8(field->text()));
        };
        ASSERT_TRUE(player.runUntil(
            [&] {
                const auto l = launcher();
                if (!l || l->road() < Road::VersionTables) return false;
                // A pair is added only when it differs from the last one, so the list holds the
                // changes in their order and not one entry per turn.
                if (const auto value = shown(); value && (seen.empty() || seen.back() != std::make_pair(l->road(), *value)))
                    seen.emplace_back(l->road(), *value);
                // By SmallExit the phases looked at here are over, so the list is complete.
                return l->road() >= Road::SmallExit;
            },
            30000))
            << label;
        for (const auto& phase : phases) {
            size_t size = 0;
            // A file may have been asked for by its plain name or by its version-named one, such
            // as "mainloading_" with more before ".swf", so both forms are matched. The last
            // matching request gives the size.
            for (const auto& r : server.requests().all())
                if (r.path.ends_with(phase.file) || r.path.find(phase.file.substr(0, phase.file.rfind('.')) + "_") != std::string::npos)
                    size = r.bytesSent;
            // With one byte or none, half of the size would be 0 and there would be no half-way
            // value to look for.
            ASSERT_GT(size, 1u) << label << " " << phase.file;
            // The half is taken in whole bytes, as an odd size cannot be split evenly. For 1001
            // bytes it is 500 / 1001, about 0.4995, which over 0 to 50 gives 24.97 and shows 24,
            // while an even size shows 25.
            const double half = static_cast<double>(size / 2) / static_cast<double>(size);
            const int expected = static_cast<int>(std::trunc(phase.base + half * phase.span));
            // Step and value are looked up as a pair, so the right number shown during another
            // phase does not count.
            EXPECT_NE(std::find(seen.begin(), seen.end(), std::make_pair(phase.road, expected)), seen.end())
                << label << " " << phase.file << " at half way should show " << expected;
        }
        // Each phase keeps to its span.
        for (const auto& [road, value] : seen) {
            // Where two phases share a step the first one found will do, since their spans are
            // equal. Steps outside the list have no span to keep to and are passed over.
            const auto span = std::find_if(phases.begin(), phases.end(), [road](const Phase& ph) { return ph.road == road; });
            if (span == phases.end()) continue;
            EXPECT_GE(value, span->base) << label << " road " << int(road);
            EXPECT_LE(value, span->base + span->span) << label << " road " << int(road);
        }
        // Undoes breakFile at both kinds of address, plain and version-named. The files were not
        // published anew in between, so their md5 still leads to the addresses that were given the
        // fault.
        for (const auto& phase : phases) {
            const std::string path = (phase.road == Road::VersionTables ? dir : res) + phase.file;
            server.clearFault(path);
            for (const auto& served : server.resources().filesUnder(path))
                if (served.path == path) server.clearFault(gameserver::ResourceSite::versionedPath(path, served.md5));
        }
    }
}

// Compares the order of the requests and not just their presence: whatever follows the version
// tables must begin with the expected sequence. The screen is checked twice, on display once the
// boot is reached and gone when the core is ready.
TEST_F(LaunchChoice, AnExistingPlayerOfEachEditionGoesThroughTheBigLoadingScreensFilesToTheBootOfTheClient) {
    for (const auto& run : kRuns) {
        const std::string label = nameOf(run.edition);
        const std::string dir = "/" + run.platform + "/s1/";
        const std::string res = gameserver::VersionTables::resourceRoot(platform(run.platform));
        server.clearRequests();
        // The fixture goes on collecting errors over several starts, so an earlier edition's error
        // would otherwise be blamed on this one.
        uncaught.clear();
        ASSERT_TRUE(start(run.edition, params(run.platform))) << label;
        // Waits for the boot step or a later one, since the road may already have moved on by the
        // time the loop looks at it.
        ASSERT_TRUE(runPast(Road::ClientBoot, 30000)) << label << " " << (uncaught.empty() ? "" : uncaught.back()) << " road " << (launcher() ? int(launcher()->road()) : -1);
        const auto screen = loading::MaxLoading::Instance();
        EXPECT_TRUE(screen->parent()) << label << ": the big loading screen shows";
        ASSERT_TRUE(runToBootEnd(screen)) << label;
        EXPECT_TRUE(screen->parent() == nullptr) << label << ": hidden at the ready core";

        // After the version tables: the novice query (lineage A), then the screen's module, the
        // background with the run's rnd, and the client's two files.
        const auto all = paths();
        // One of the two names turns up for either lineage. The comparison starts right behind
        // this request, so in lineage A it has to be the last table fetched.
        const auto from = std::find_if(all.begin(), all.end(), [](const std::string& p) {
            return p.ends_with("res_md5.dat") || p.ends_with("resouececheck.sq");
        });
        // Must come before the next statement, which steps one past the iterator and may not do so
        // at the end.
        ASSERT_NE(from, all.end()) << label;
        std::vector<std::string> after(from + 1, all.end());
        for (auto& p : after)  // the version-named addresses by their plain names
            if (const size_t mark = p.rfind('_'); mark != std::string::npos && p.find('.', mark) != std::string::npos)
                p = p.substr(0, mark) + p.substr(p.find('.', mark));
        std::vector<std::string> expected;
        // Asks the running edition, which is the one just started, so this line has to come after
        // start().
        if (edition::lineageA()) expected.push_back(dir + "service/updateplayernovice");
        const std::string lang = platform(run.platform).language;
        for (const std::string& p : {res + "ui/" + lang + "/swf/mainloading.swf", res + "background.jpg", res + "2.png",
                                     res + "ui/" + lang + "/xml/xml.png"})
            expected.push_back(p);
        // Only as many requests as expected are compared, so the client may ask for more
        // afterwards. The minimum keeps the range inside the list when there are fewer, and the
        // shorter list then fails the comparison.
        EXPECT_EQ(std::vector<std::string>(after.begin(), after.begin() + std::min(after.size(), expected.size())), expected)
            << label;
        const auto bg = server.requests().all();
        for (const auto& r : bg)
            if (r.path.find("background") != std::string::npos) {
                // Both sides go through the runtime's own number text, so the digits must agree
                // exactly and no tolerance is needed.
                EXPECT_EQ(r.field("rnd"), flash::toUtf8(flash::numberToString(*com::jostrel::ui::ComponentSetting::LOGIN_RND)))
                    << label;
            }
        // The message is built only when the check fails, so front() is never called on an empty
        // list.
        EXPECT_TRUE(uncaught.empty()) << label << " " << uncaught.front();
    }
}

// Each case serves a picture or a fault, runs to the boot and looks at which picture lies on top.
// Whatever happened to the downloads, the boot must still come to its end.
TEST_F(LaunchChoice, TheDownloadedBackgroundIsUsedWithinItsSizeAndFailedDownloadsStillReachTheBoot) {
    struct Case {
        const char* what;
        int width, height;      // of the served picture; 0: the download fails
        bool mainloading;       // the module arrives
        bool downloadedShown;   // the screen shows the downloaded picture
    };
    const gameserver::Platform& br = platform("br");
    const std::string bgPath = gameserver::LoadingBackground::path(br);
    const std::string modulePath = gameserver::VersionTables::resourceRoot(br) + "ui/pt/swf/mainloading.swf";
    // The table tests the width at both edges: 900 and 1000 are accepted, 899 and 1001 leave the
    // built-in picture in place. The heights stay between 500 and 600, so no case fails by its
    // height.
    for (const auto& c : std::vector<Case>{{"1000 x 600", 1000, 600, true, true},
                                           {"900 x 500", 900, 500, true, true},
                                           {"a pixel wider than 1000", 1001, 600, true, false},
                                           {"899 wide", 899, 600, true, false},
                                           {"no background", 0, 0, true, false},
                                           {"no module", 1000, 600, false, false}}) {
        server.clearRequests();
        if (c.width) server.resources().publish(bgPath, gameserver::LoadingBackground::jpeg(c.width, c.height));
        else breakFile(bgPath);
        if (!c.mainloading) breakFile(modulePath);
        // All cases run in one test, so the record must be reset here as well; the previous case's
        // ready core would otherwise pass for this one's.
        standin::ClientRecord::reset();
        ASSERT_TRUE(start(EditionId::PortugueseA, params("br"))) << c.what;
        ASSERT_TRUE(runPast(Road::ClientBoot, 30000)) << c.what;
        const auto screen = loading::MaxLoading::Instance();
        // Read before the wait for the end of the boot, while the big loading screen has not yet
        // been hidden.
        const auto shown = background();
        if (!c.mainloading) {
            // The screen object is there even without its module. It just has no clip, and the
            // boot below must still finish and report it hidden.
            EXPECT_FALSE(screen->clip()) << c.what << ": no clip without its module";
        } else {
            ASSERT_TRUE(shown) << c.what;
            // The built-in picture comes from the factory; the downloaded one from the loader.
            const bool downloaded = shown->className() == u"flash.display.Bitmap";
            EXPECT_EQ(downloaded, c.downloadedShown) << c.what << " " << flash::toUtf8(shown->className());
        }
        ASSERT_TRUE(runToBootEnd(screen)) << c.what;
        server.clearFault(bgPath);
        server.clearFault(modulePath);
        server.resources().publish(bgPath, gameserver::LoadingBackground::jpeg());
    }
}

// Proves an absence, so it lets the movie run on after the hand-over and then goes through all the
// requests made.
TEST_F(LaunchChoice, ANewPlayerIsHandedToTheNewPlayerRoadWithoutTheBigLoadingScreensFiles) {
    // "ana" is the user named by the usual page parameters. The server belongs to this one test,
    // so the account need not be put back.
    server.accounts().update("ana", [](gameserver::GameAccount& a) { a.hasCharacter = false; });
    for (const auto& run : {kRuns[0], kRuns[3]}) {
        const std::string label = nameOf(run.edition);
        server.clearRequests();
        traced.clear();
        ASSERT_TRUE(start(run.edition, params(run.platform))) << label;
        ASSERT_TRUE(runTo(Road::NewPlayer, 30000)) << label;
        // Gives a request sent late another 3000 ms to turn up before the list is checked.
        player.advance(3000);
        for (const auto& p : paths()) {
            EXPECT_EQ(p.find("mainloading.swf"), std::string::npos) << label;
            EXPECT_EQ(p.find("background"), std::string::npos) << label;
            EXPECT_EQ(p.find("updateplayernovice"), std::string::npos) << label;
        }
        // findDynamic gives null for a field the record does not have, which tells a missing field
        // from one that holds 0. Lineage A must have the 0 although the novice query was not sent.
        const Value* novice = launcher()->userInfo()->findDynamic(u"noviceProcess");
        if (edition::lineageA()) {
            ASSERT_TRUE(novice) << label;
            EXPECT_EQ(*novice, Value(0)) << label;
        } else {
            EXPECT_FALSE(novice) << label;
        }
        // The new-player road has it from here.
        EXPECT_TRUE(std::dynamic_pointer_cast<preloader::RegisterLuncher>(launcher()->newPlayerRoad())) << label;
        // Checked after the extra 3000 ms, so it also shows that the road has stayed at this step.
        EXPECT_EQ(launcher()->road(), Road::NewPlayer) << label;
        EXPECT_TRUE(uncaught.empty()) << label << " " << uncaught.front();
    }
}
