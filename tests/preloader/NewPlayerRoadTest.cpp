// The new-player road of the real edition movies against the stand-in server: the small view's
// figures while the creation files arrive, the files each edition asks for and what they set up,
// the screen on its backdrop with the client's preload behind it, a failed, empty, late or stalled
// creation file that still lets the player create a character, and the site's trim switch.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "com/jostrel/ui/ComponentFactory.h"
#include "com/jostrel/ui/ComponentModel.h"
#include "com/jostrel/ui/ComponentSetting.h"
#include "com/jostrel/ui/LayerManager.h"
#include "com/jostrel/ui/core/SpriteLayer.h"
#include "edition/Editions.h"
#include "edition/RunningPreloader.h"
#include "flash/core/NumberText.h"
#include "flash/core/Utf8.h"
#include "flash/display/Stage.h"
#include "flash/net/HttpEngine.h"
#include "flash/xml/XML.h"
#include "gameserver/ResourceSite.h"
#include "gameserver/ScriptedAnswer.h"
#include "gameserver/TextResources.h"
#include "gameserver/VersionTables.h"
#include "loading/SmallLoading.h"
#include "manager/AgentFilterManager.h"
#include "manager/FilterWordManager.h"
#include "manager/LanguageMgr.h"
#include "manager/NamesLibManager.h"
#include "preloader/LaunchFixture.h"
#include "preloader/LoginPreload.h"
#include "preloader/RegisterLuncher.h"
#include "standin/client/ClientRecord.h"

using edition::EditionId;
using preloader::RegisterLuncher;
using State = RegisterLuncher::State;

namespace {

// The files' places in the road's list.
enum : size_t { kModule, kFilter, kAgent, kLanguage, kNames };

struct EditionRun {
    EditionId edition;
    std::string platform;  // one whose server runs the edition's lineage, in a language it has files for
};
// Two editions share the platform br, so a test that walks this list must clear the request log
// before each start to count one edition's requests.
const std::vector<EditionRun> kRuns = {{EditionId::PortugueseA, "br"},         {EditionId::TurkishA, "tr"},
                                {EditionId::EnglishA, "br"},            {EditionId::PortugueseB, "tr-ascend"},
                                {EditionId::EnglishB, "br-origins"},    {EditionId::EnglishB2, "hollowmere"}};

// The fixture adds an account without a character to the launch fixture, which puts a started
// movie on the new-player road. Tests start an edition, run the player until the road reaches a
// state, then look at the road, the managers, the stage and the server's request log.
class NewPlayerRoad : public launchtest::LaunchFixture {
protected:
    NewPlayerRoad() {
        standin::ClientRecord::reset();
        // This has to be set before the movie starts, as the login's answer decides which road it
        // takes.
        server.accounts().update("ana", [](gameserver::GameAccount& a) { a.hasCharacter = false; });
    }

    // This gives null while there is no launcher or no such road yet, so it can be polled from the
    // first frame on.
    std::shared_ptr<RegisterLuncher> road() const {
        return launcher() ? std::dynamic_pointer_cast<RegisterLuncher>(launcher()->newPlayerRoad()) : nullptr;
    }
    // False means that the movie did not start or that the state was not reached within maxMs.
    // Callers assert the result, since road() may be null after a failure.
    bool startAndRunTo(const EditionRun& run, State state, double maxMs = 30000) {
        launchtest::Params p = pageParams(run.platform);
        p.erase(u"http");  // this server listens without TLS
        if (!start(run.edition, p)) return false;
        return player.runUntil([&] { return road() && road()->state() == state; }, maxMs);
    }
    // The reference points into this fixture's own list and stays valid for the whole test. An
    // unknown id throws, so a mistyped platform ends the test.
    const gameserver::Platform& platform(const std::string& id) const {
        for (const auto& p : platforms)
            if (p.id == id) return p;
        throw std::invalid_argument(id);
    }
    // The requests whose path holds the text.
    std::vector<gameserver::LoggedRequest> requestsFor(const std::string& part) const {
        // A part of the path is enough to match, so a file is found both under its plain path and
        // under a path that carries its version.
        std::vector<gameserver::LoggedRequest> out;
        for (const auto& r : server.requests().all())
            if (r.path.find(part) != std::string::npos) out.push_back(r);
        return out;
    }

    std::vector<gameserver::Platform> platforms = gameserver::defaultPlatforms();
};

}  // namespace

// The cases fit 50 + 50 * (loaded / total) * (finished / needed), with the fraction cut off. Half
// a file with two of five done gives 50 + 50 * 0.5 * 0.4 = 60, and a whole file with three of four
// done gives 87.5, shown as 87. A division by a total of 0 yields infinity or not-a-number, and
// the figure is then 0.
TEST(NewPlayerRoadFigures, TheSmallViewShowsTheReportingFilesShareScaledByTheFinishedFiles) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double loaded, total;
        int32_t finished, needed, shown;
    };
    for (const auto& c : std::vector<Case>{{10, 100, 0, 5, 50},    // nothing finished yet: every report 50
                                           {100, 100, 0, 4, 50},
                                           {50, 100, 2, 5, 60},    // two of five done, a file half in
                                           {100, 100, 4, 5, 90},   // the highest with five files
                                           {100, 100, 3, 4, 87},   // ... and with four
                                           {99, 100, 3, 4, 87},
                                           {1, 100, 4, 5, 50},     // a file that has just begun starts again at 50
                                           {0, 0, 2, 5, 0},        // a total of 0 is no finite value
                                           {10, 0, 2, 5, 0},
                                           {10, 0, 0, 5, 0},
                                           {nan, nan, 1, 5, 0}})
        EXPECT_EQ(RegisterLuncher::registerProgress(c.loaded, c.total, c.finished, c.needed), c.shown)
            << c.loaded << "/" << c.total << " with " << c.finished << " of " << c.needed;
}

TEST(NewPlayerRoadFigures, TheSitesLastNodeDecidesTheTrimSwitchByItsFirstSwitchs) {
    struct Case {
        const char16_t* config;
        // Three results are kept apart: on, off, and no value when no node names the site.
        std::optional<bool> trim;
    };
    // The last matching node decides alone. If it has no SWITCHS the answer is off, even when an
    // earlier node of the same site says true. Within a node the first SWITCHS counts, and only
    // the lower-case word true switches it on. Site names are compared with their case, so BR does
    // not match br.
    for (const auto& c : std::vector<Case>{
             {u"<config><NODE site='br'><SWITCHS FILTER_TRIM='true'/></NODE></config>", true},
             {u"<config><NODE site='br'><SWITCHS FILTER_TRIM='TRUE'/></NODE></config>", false},
             {u"<config><NODE site='br'/></config>", false},  // no SWITCHS: off
             {u"<config><NODE site='br'><SWITCHS/></NODE></config>", false},
             {u"<config><NODE site='br'><SWITCHS FILTER_TRIM='true'/><SWITCHS FILTER_TRIM='false'/></NODE></config>", true},
             {u"<config><NODE site='br'><SWITCHS FILTER_TRIM='true'/></NODE><NODE site='br'/></config>", false},
             {u"<config><NODE site='br'/><NODE site='br'><SWITCHS FILTER_TRIM='true'/></NODE></config>", true},
             {u"<config><a><b><NODE site='br'><SWITCHS FILTER_TRIM='true'/></NODE></b></a></config>", true},
             {u"<config><NODE site='BR'><SWITCHS FILTER_TRIM='true'/></NODE></config>", std::nullopt},  // exactly
             {u"<config><NODE site='es'><SWITCHS FILTER_TRIM='true'/></NODE></config>", std::nullopt},
             {u"<config><NODE><SWITCHS FILTER_TRIM='true'/></NODE></config>", std::nullopt}})
        EXPECT_EQ(RegisterLuncher::siteFilterTrim(*flash::xml::XML::parse(c.config), u"br"), c.trim) << flash::toUtf8(c.config);
}

TEST_F(NewPlayerRoad, EachEditionLoadsItsCreationFilesAndShowsTheScreenOnItsBackdropWithThePreloadBehind) {
    for (const auto& run : kRuns) {
        const std::string label = launchtest::nameOf(run.edition);
        // All editions run against one server, and the counts below must hold only this edition's
        // requests.
        server.clearRequests();
        ASSERT_TRUE(startAndRunTo(run, State::Creating)) << label;
        const auto r = road();
        // This asks about the running edition, so it can be read only after the start.
        const bool lineageA = edition::lineageA();
        // Lineage A needs one file more, the names library, which lineage B never asks for.
        EXPECT_EQ(r->neededCount(), lineageA ? 5 : 4) << label;
        EXPECT_EQ(r->finishedCount(), r->neededCount()) << label;

        // The three text kinds carry the start's rnd, the module none.
        const std::string rnd = flash::toUtf8(flash::numberToString(*com::jostrel::ui::ComponentSetting::LOGIN_RND));
        const auto& p = platform(run.platform);
        for (const std::string file : {"zip_dirty", "proxy_dirty", lineageA ? "language.dat" : "language.txt"}) {
            const std::string name = file.substr(0, file.find('.'));
            // In lineage A the language file is looked up by its name without the extension, as a
            // version may stand between the two. Lineage B's language.txt is looked up by its full
            // name. The two word lists have no extension here, so both forms are the same for
            // them.
            const auto requests = requestsFor(lineageA || file.find('.') == std::string::npos ? name : file);
            ASSERT_EQ(requests.size(), 1u) << label << " " << file;
            EXPECT_EQ(requests[0].field("rnd"), rnd) << label << " " << file;
        }
        EXPECT_EQ(requestsFor("nameslib").size(), lineageA ? 1u : 0u) << label;
        const auto module = requestsFor("mainloadingii");
        ASSERT_FALSE(module.empty()) << label;
        EXPECT_NE(module[0].field("rnd"), rnd) << label;
        // Searching backwards from position 0 can match only at the start, so this checks that the
        // module's path begins with the platform's resource root.
        EXPECT_EQ(module[0].path.rfind(gameserver::VersionTables::resourceRoot(p), 0), 0u) << label;

        // The text resources are set up from the files' texts.
        for (size_t i : {kFilter, kAgent, kLanguage}) EXPECT_FALSE(r->files()[i].text.empty()) << label << " " << i;
        EXPECT_TRUE(manager::FilterWordManager::hasSetup()) << label;
        EXPECT_TRUE(manager::AgentFilterManager::hasSetup()) << label;
        EXPECT_TRUE(manager::LanguageMgr::hasSetup()) << label;
        EXPECT_EQ(manager::NamesLibManager::hasSetup(), lineageA) << label;
        // An empty filter lets this character through, as the failure test below shows, so the
        // answer here depends on the downloaded text and not just on the setup having run.
        EXPECT_TRUE(manager::FilterWordManager::containUnableChar(u"<")) << label;
        // This set is there only once the creation module's content has been taken in.
        EXPECT_TRUE(com::jostrel::ui::ComponentFactory::Instance()->model()->getSet(u"core.LightFilter")) << label;

        // The small view has gone; the backdrop and the screen stand on the top layer, the screen above.
        EXPECT_FALSE(loading::SmallLoading::Instance()->loadingMc()) << label;
        const auto stage = flash::display::Stage::current();
        const auto backdrop = r->backdrop();
        const auto view = r->creationView();
        ASSERT_TRUE(backdrop && backdrop->stage()) << label;
        ASSERT_TRUE(view && view->stage()) << label;
        const auto top = com::jostrel::ui::LayerManager::Instance()->getLayerByType(com::jostrel::ui::LayerManager::STAGE_TOP_LAYER);
        EXPECT_TRUE(top->contains(backdrop) && top->contains(view)) << label;
        // Child indexes can be compared only within one parent, so the shared parent is asserted
        // before the order. The lower index is drawn first and lies behind.
        ASSERT_EQ(backdrop->parent(), view->parent()) << label;
        EXPECT_LT(backdrop->parent()->getChildIndex(backdrop), view->parent()->getChildIndex(view)) << label;
        const auto box = backdrop->getBounds(stage);
        const auto& drawn = edition::launcher().registerBackdrop;
        // Centred on the 1000 x 600 stage in lineage A, where it was drawn in lineage B.
        const double x = drawn.centred ? (1000 - drawn.width) / 2 : drawn.x;
        const double y = drawn.centred ? (600 - drawn.height) / 2 : drawn.y;
        EXPECT_DOUBLE_EQ(box->x, x) << label;
        EXPECT_DOUBLE_EQ(box->y, y) << label;
        EXPECT_DOUBLE_EQ(box->width, lineageA ? 2400 : 1900) << label;
        EXPECT_DOUBLE_EQ(box->height, lineageA ? 1800 : 1300) << label;

        // The client's preload runs behind the screen.
        const std::string clientModule = gameserver::VersionTables::resourceRoot(p) + "2";
        // The preload counts as started before its request need have reached the server, so both
        // are waited for.
        EXPECT_TRUE(player.runUntil([&] { return preloader::LoginPreload::clientFilesStarted() && !requestsFor(clientModule).empty(); }, 10000))
            << label;
        // The text after the check is evaluated only when it fails, so front() is not called on an
        // empty list.
        EXPECT_TRUE(uncaught.empty()) << label << " " << uncaught.front();
    }
}

TEST_F(NewPlayerRoad, AFailedOrEmptyCreationFileStandsAsTheEmptyTextAndTheScreenStillShows) {
    const auto& br = platform("br");
    const std::string root = gameserver::VersionTables::resourceRoot(br);
    const std::string templates = gameserver::TextResources::templateFolder(br);
    struct Case {
        std::string path;
        size_t file;
        bool empty;  // served with no bytes instead of 404
    };
    // Each case spoils one of the five creation files, and the number beside the path is that
    // file's place in the road's list. Only the language file is served empty; the others answer
    // with an error.
    for (const auto& c : std::vector<Case>{{templates + "zip_dirty.txt", kFilter, false},
                                           {templates + "proxy_dirty.txt", kAgent, false},
                                           {root + "ui/pt/language.dat", kLanguage, true},
                                           {root + "ui/pt/nameslib.dat", kNames, false},
                                           {root + "ui/pt/swf/mainloadingii.swf", kModule, false}}) {
        // The md5 comes from the server's own list of files, and is needed to build the versioned
        // path. The folder search may return more files than the one asked for, so the path is
        // compared in full. An empty result means the file is not served at all, and the test
        // stops there.
        const std::string original = [&] {
            for (const auto& s : server.resources().filesUnder(c.path))
                if (s.path == c.path) return s.md5;
            return std::string();
        }();
        ASSERT_FALSE(original.empty()) << c.path;
        const std::string versioned = gameserver::ResourceSite::versionedPath(c.path, original);
        if (c.empty) {
            // The file can be asked for under either path, so both must answer with no bytes.
            // Otherwise the real text could still arrive by the other one.
            for (const auto& path : {c.path, versioned}) server.scriptRoute(path, {gameserver::ScriptedAnswer::reply("")});
        } else {
            breakFile(c.path);
        }
        // Reaching Creating shows that a failed file counts as finished, since the road waits for
        // all its files.
        ASSERT_TRUE(startAndRunTo({EditionId::PortugueseA, "br"}, State::Creating)) << c.path;
        const auto r = road();
        // Never the loader kind's number as text.
        EXPECT_EQ(r->files()[c.file].text, u"") << c.path;
        EXPECT_TRUE(r->creationView() && r->creationView()->stage()) << c.path;
        // Each manager must have been set up with the empty text, so that later callers find it
        // ready: the filter then blocks nothing, and a translation is the empty text.
        switch (c.file) {
            case kFilter:
                EXPECT_TRUE(manager::FilterWordManager::hasSetup());
                EXPECT_FALSE(manager::FilterWordManager::containUnableChar(u"Kora5"));
                EXPECT_FALSE(manager::FilterWordManager::containUnableChar(u"<"));
                break;
            case kAgent:
                EXPECT_TRUE(manager::AgentFilterManager::hasSetup());
                // Splitting an empty text may leave one empty word, so the list itself need not be
                // empty. No word in it may have any text.
                for (const auto& word : manager::AgentFilterManager::Instance()->agentFilter()->items())
                    EXPECT_EQ(word.toString(), u"");
                break;
            case kLanguage:
                EXPECT_TRUE(manager::LanguageMgr::hasSetup());
                EXPECT_EQ(manager::LanguageMgr::GetTranslation(u"kavor.manager.FilterWordManager.Current"), u"");
                break;
            case kNames:
                EXPECT_TRUE(manager::NamesLibManager::hasSetup());
                break;
        }
        EXPECT_TRUE(uncaught.empty()) << c.path << " " << uncaught.front();
        // A failed expectation does not end the loop, so an error left here would be reported
        // again for the next file.
        uncaught.clear();
        // Faults and scripted answers outlive the run. Both are taken back on both paths, so the
        // next case meets one broken file and not two.
        for (const auto& path : {c.path, versioned}) {
            server.clearFault(path);
            server.scriptRoute(path, {});
        }
    }
}

TEST_F(NewPlayerRoad, ACreationFileTakesAsLongAsTheQueueTakesAndALateOneStillCounts) {
    const auto& br = platform("br");
    const std::string language = gameserver::VersionTables::resourceRoot(br) + "ui/pt/language.dat";
    // Late: it comes after a long silence on the road's own clock, and its text is used.
    breakFile(language, gameserver::Fault::delayed(std::chrono::milliseconds(3000)));
    ASSERT_TRUE(startAndRunTo({EditionId::PortugueseA, "br"}, State::LoadingFiles));
    const auto r = road();
    // All files but the delayed language file are in, so from here on the road is waiting for that
    // one alone.
    ASSERT_TRUE(player.runUntil([&] { return r->finishedCount() == r->neededCount() - 1; }, 20000));
    // A minute passes for the player while one file is outstanding. A road with a time limit of
    // its own would have gone on by now, but this one must still be loading, with the small view
    // showing.
    player.advance(60000);
    EXPECT_EQ(r->state(), State::LoadingFiles);
    EXPECT_TRUE(loading::SmallLoading::Instance()->loadingMc());
    ASSERT_TRUE(player.runUntil([&] { return r->state() == State::Creating; }, 20000));
    EXPECT_NE(r->files()[kLanguage].text, u"");
    EXPECT_NE(manager::LanguageMgr::GetTranslation(u"noviceII.node.AddUserNameFrame.describt01"), u"");

    // Stalled: the transfer fails after the queue's retries, and the road goes on without the file.
    flash::net::HttpEngine::setTimeouts({2000, 1000});
    // The late run asked for the language file too, and its request must not count among the four
    // expected here.
    server.clearRequests();
    breakFile(language, gameserver::Fault::hanging());
    ASSERT_TRUE(startAndRunTo({EditionId::PortugueseA, "br"}, State::Creating, 60000));
    // The road is fetched anew, because r still holds the first start's road, whose language text
    // did arrive.
    EXPECT_EQ(road()->files()[kLanguage].text, u"");
    EXPECT_EQ(requestsFor("ui/pt/language").size(), 4u) << "the first attempt and the queue's three retries";
    // The setup runs with the empty text even after a stall, just as it does after an error or an
    // empty answer.
    EXPECT_TRUE(manager::LanguageMgr::hasSetup());
    EXPECT_TRUE(uncaught.empty()) << uncaught.front();
}
