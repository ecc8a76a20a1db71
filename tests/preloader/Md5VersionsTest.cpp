// Lineage A's version tables against the stand-in server: the keys, md5s and sizes entered, the
// resource table's slicing over frames on the virtual clock and its time budget, and tables that
// fail or are no tables.
#include "Md5Versions.h"

#include <gtest/gtest.h>

#include "com/jostrel/ui/ComponentSetting.h"
#include "com/jostrel/ui/vo/FileVo.h"
#include "edition/Editions.h"
#include "edition/RunningPreloader.h"
#include "flash/core/Date.h"
#include "flash/core/Player.h"
#include "flash/core/Utf8.h"
#include "flash/display/Stage.h"
#include "flash/events/Event.h"
#include "gameserver/Content.h"
#include "gameserver/GameServer.h"

using com::jostrel::ui::ComponentSetting;
using flash::Value;

namespace {

// No server answers here: the root only forms the keys of the md5 table. It ends in a slash, so a
// name that begins with one gives a key with two.
const std::u16string kRoot = u"https://res.example/r/";

// A table document of n entries named e0, e1, ...
std::string entries(size_t n) {
    std::string out = "<files><version>";
    // The names differ, so a table of n entries adds n keys. With n = 0 the document is still
    // well-formed and has an empty version list.
    for (size_t i = 0; i < n; ++i) out += "<Item name=\"e" + std::to_string(i) + "\" md5=\"m\" size=\"1\"/>";
    return out + "</version></files>";
}

// Two stage listeners watch the load from outside. One marks when a frame begins, the other notes
// the md5 table's size when it ends, so a test can check how many entries each frame added. load()
// creates an Md5Versions and runs the player until its completion callback.
class Md5VersionsTest : public ::testing::Test {
protected:
    Md5VersionsTest() {
        server.start();
        run();
        stage->addEventListener(flash::events::Event::ENTER_FRAME, [this](flash::events::Event&) { inFrame = true; });
        stage->addEventListener(flash::events::Event::EXIT_FRAME, [this](flash::events::Event&) {
            inFrame = false;
            // The completion sets done before its frame ends, so the completing frame is not
            // recorded. Its result is kept in finalSize instead.
            if (!done) frames.push_back(ComponentSetting::md5Dic()->keys().size());
        });
    }
    ~Md5VersionsTest() override {
        // The listeners hold this fixture's address and must be gone before its members are
        // destroyed.
        stage->removeAllEventListeners();
        server.stop();
        edition::RunningPreloader::start(edition::Editions::base());
    }
    // A new run of the preloader: the queue forgets which addresses failed.
    void run() {
        edition::RunningPreloader::start(edition::Editions::get(edition::EditionId::PortugueseA));
        ComponentSetting::CLIENT_BASE = Value(flash::fromUtf8(server.gameDirectoryAddress("br")));
        ComponentSetting::RESOURCE_PATH = Value(kRoot);
    }
    void serve(const char* file, const std::string& document) {
        // Lineage A's tables are compressed twice. A table with one layer is treated as no table,
        // which a case further down checks.
        server.putFile(std::string("/br/s1/") + file, gameserver::zlibCompressed(gameserver::zlibCompressed(document)));
    }
    // Makes one, and runs until it completes.
    bool load() {
        // These are reset before the object is made, so a second load in the same test does not
        // end at once on the first one's done.
        done = false;
        completedInFrame = false;
        frames.clear();
        auto complete = flash::makeFunction([this](std::span<const Value>) {
            done = true;
            completedInFrame = inFrame;
            finalSize = ComponentSetting::md5Dic()->keys().size();
            return Value();
        });
        // The test keeps no reference to the new object, so the load has to carry on to its
        // completion without one.
        flash::create<Md5Versions>(complete, flash::makeFunction([this](std::span<const Value>) {
                                       ++progressReports;
                                       return Value();
                                   }));
        return player.runUntil([&] { return done; }, 20000);
    }
    std::shared_ptr<com::jostrel::ui::vo::FileVo> entry(const std::u16string& key) const {
        return ComponentSetting::md5Dic()->get(Value(key)).as<com::jostrel::ui::vo::FileVo>();
    }
    // The md5 table's sizes at the frames after the resource table's first entries.
    std::vector<size_t> growth(size_t before) const {
        std::vector<size_t> out;
        // Frames that ended with no entry beyond the starting size are left out, such as those
        // spent waiting for the downloads. With before = 0, sizes 0, 0, 10000, 20000 give 10000,
        // 20000.
        for (size_t size : frames)
            if (size > before) out.push_back(size - before);
        return out;
    }

    flash::Player player{flash::Player::Clock::Virtual, 30};
    std::shared_ptr<flash::display::Stage> stage = flash::display::Stage::current();
    gameserver::GameServer server{gameserver::ServerConfig{}};
    bool done = false;
    bool inFrame = false;
    bool completedInFrame = false;
    size_t finalSize = 0;
    int progressReports = 0;
    std::vector<size_t> frames;
};

}  // namespace

TEST_F(Md5VersionsTest, KeysSizesAndMd5DefaultsAndTheResourceTableWins) {
    // Five distinct names are served but only three are entered: ui/pt/a.swf, /lead.png and x.png.
    // The names c.swf and d.swf stand only in check lists.
    serve("code_md5.dat",
          R"(<files><version><Item name="ui\pt\a.swf" md5="m1" size="12"/><Item name="/lead.png" md5="m2"/></version>)"
          R"(<check><Item name="c.swf" md5="z"/></check></files>)");
    // A size that is no number becomes 0 and a missing md5 the empty text. The repeated a.swf
    // takes this table's md5 and size, so the resource table must be entered after the code table.
    serve("res_md5.dat",
          R"(<root><deep><version><Item name="x.png" size="abc"/><Item name="ui\pt\a.swf" md5="m3" size="99"/>)"
          R"(</version></deep><check><Item name="d.swf" md5="y"/></check></root>)");
    ASSERT_TRUE(load());
    EXPECT_TRUE(completedInFrame);
    EXPECT_EQ(finalSize, 3u);
    const auto a = entry(kRoot + u"ui/pt/a.swf");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->md5, u"m3");
    EXPECT_EQ(a->size, 99);
    const auto lead = entry(kRoot + u"/lead.png");  // both slashes stay
    ASSERT_TRUE(lead);
    EXPECT_EQ(lead->size, 0);
    const auto x = entry(kRoot + u"x.png");
    ASSERT_TRUE(x);
    EXPECT_EQ(x->md5, u"");
    EXPECT_EQ(x->size, 0);
    // Lineage A reads no check list.
    EXPECT_EQ(ComponentSetting::MD5_OBJECT()->length(), 0u);
    EXPECT_EQ(ComponentSetting::checkMD5()->keys().size(), 0u);
    EXPECT_GT(progressReports, 0);
    // Each request has the time in milliseconds as its rnd.
    for (const char* file : {"/br/s1/code_md5.dat", "/br/s1/res_md5.dat"}) {
        const auto sent = server.requests().of(file);
        ASSERT_EQ(sent.size(), 1u) << file;
        // A missing rnd becomes 0, which fails the comparison with the present time rather than
        // throwing.
        const double rnd = std::stod(sent[0].field("rnd").value_or("0"));
        EXPECT_NEAR(rnd, flash::Date::now(), 60000) << file;
    }
}

TEST_F(Md5VersionsTest, TheResourceTableIsEnteredAHundredBatchesAFrame) {
    struct Case {
        size_t count;
        std::vector<size_t> frames;  // entries in the table after each frame, the last one completing
    };
    serve("code_md5.dat", entries(0));
    // A batch is 100 entries, so a frame takes at most 10000. For 25000 the frames end at 10000
    // and 20000, and the third enters the last 5000 and completes. Exactly 10000 completes in its
    // first frame, with no empty frame after it.
    for (const auto& c : std::vector<Case>{{0, {}}, {200, {}}, {25000, {10000, 20000}}, {10000, {}}}) {
        // Every case uses the names from e0 on, so leftovers would hide in the count: after 25000
        // entries, the case of 10000 would still end with 25000.
        ComponentSetting::md5Dic()->clear();
        serve("res_md5.dat", entries(c.count));
        ASSERT_TRUE(load()) << c.count;
        EXPECT_TRUE(completedInFrame) << c.count;
        EXPECT_EQ(finalSize, c.count) << c.count;
        // Frames before the completing one: what they had entered.
        EXPECT_EQ(growth(0), c.frames) << c.count;
    }
}

TEST_F(Md5VersionsTest, AFrameEndsAtTheFirstBatchPastFortyMilliseconds) {
    double clock = 0;
    // With one reading at a frame's start and one after each batch, the first batch ends at 25 ms
    // and the second at 50 ms, past the budget of 40. So a frame takes 200 entries, and 500 need
    // two full frames and a third that completes.
    Md5Versions::setClock([&] { return clock += 25; });  // every reading 25 ms later
    serve("code_md5.dat", entries(0));
    serve("res_md5.dat", entries(500));
    ASSERT_TRUE(load());
    EXPECT_EQ(growth(0), (std::vector<size_t>{200, 400}));
    // The budget running out on the last batch puts the completion one frame later.
    ComponentSetting::md5Dic()->clear();
    serve("res_md5.dat", entries(200));
    ASSERT_TRUE(load());
    EXPECT_EQ(growth(0), (std::vector<size_t>{200}));
    EXPECT_EQ(finalSize, 200u);
    // The clock is shared by all Md5Versions and refers to a local variable, so it must be dropped
    // before this test returns.
    Md5Versions::setClock(nullptr);
}

TEST_F(Md5VersionsTest, ATableThatFailsOrIsNoTableAddsNothingAndTheRoadGoesOn) {
    struct Case {
        const char* what;
        std::function<void()> arrange;
        size_t entered;
    };
    // Each count comes from the tables that could be read. In the third case the code table would
    // have added a second key, e1, had its single layer been accepted.
    const std::vector<Case> cases = {
        {"code table missing", [&] { server.setFault("/br/s1/code_md5.dat", gameserver::Fault::withStatus(404)); serve("res_md5.dat", entries(3)); }, 3},
        {"resource table missing", [&] { serve("code_md5.dat", entries(2)); server.setFault("/br/s1/res_md5.dat", gameserver::Fault::withStatus(404)); }, 2},
        {"one zlib layer", [&] { server.putFile("/br/s1/code_md5.dat", gameserver::zlibCompressed(entries(2))); serve("res_md5.dat", entries(1)); }, 1},
        {"not XML", [&] { serve("code_md5.dat", "<files><version>"); serve("res_md5.dat", "plain"); }, 0},
    };
    for (const auto& c : cases) {
        // The expected counts fall from 3 to 0, so entries left by an earlier case would show.
        // Each case therefore begins with a new run.
        run();
        // Faults are kept by the server and not by the run, so a new run alone would still meet
        // the last case's 404.
        server.clearFault("/br/s1/code_md5.dat");
        server.clearFault("/br/s1/res_md5.dat");
        c.arrange();
        ASSERT_TRUE(load()) << c.what;
        EXPECT_EQ(finalSize, c.entered) << c.what;
        EXPECT_TRUE(completedInFrame) << c.what;
    }
}

TEST_F(Md5VersionsTest, EachOneLoadsBothTablesAnew) {
    serve("code_md5.dat", entries(1));
    serve("res_md5.dat", entries(1));
    ASSERT_TRUE(load());
    // No new run is started between the two loads, so the second request for each table is due to
    // the second object alone. Lineage B's installer differs here: it loads its table once.
    ASSERT_TRUE(load());
    EXPECT_EQ(server.requests().countOf("/br/s1/code_md5.dat"), 2u);
    EXPECT_EQ(server.requests().countOf("/br/s1/res_md5.dat"), 2u);
}
