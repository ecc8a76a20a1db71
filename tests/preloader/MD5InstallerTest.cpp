// Lineage B's version table against the stand-in server: the version and check lists, callers
// during and after the download, the config's updates on the local store, and a failed table.
#include "MD5Installer.h"

#include <gtest/gtest.h>

#include "com/jostrel/loader/LoaderSavingManager.h"
#include "com/jostrel/ui/ComponentSetting.h"
#include "edition/Editions.h"
#include "edition/RunningPreloader.h"
#include "flash/core/NumberText.h"
#include "flash/core/Player.h"
#include "flash/core/Utf8.h"
#include "flash/filesystem/File.h"
#include "flash/net/SharedObject.h"
#include "flash/utils/ByteArray.h"
#include "flash/xml/XML.h"
#include "gameserver/Content.h"
#include "gameserver/GameServer.h"
#include "support/TestPaths.h"

using com::jostrel::loader::LoaderSavingManager;
using com::jostrel::ui::ComponentSetting;
using flash::Value;

namespace {

// Each test gets a fresh server, player and temporary storage folder. The constructor forgets the
// shared objects and begins a lineage B run, so nothing stored by an earlier test is met. A test
// serves a table, calls setup with a config and a counting callback, and runs the player until the
// callback is called. The destructor goes back to the base edition, because the running edition is
// process-wide state.
class MD5InstallerTest : public ::testing::Test {
protected:
    MD5InstallerTest() {
        flash::filesystem::File::setStorageRoot(storage.path());
        flash::net::SharedObject::forgetAll();
        server.start();
        run();
    }
    ~MD5InstallerTest() override {
        server.stop();
        flash::net::SharedObject::forgetAll();
        edition::RunningPreloader::start(edition::Editions::base());
    }
    // Tests also call this in mid-test to begin another run. CLIENT_BASE has to name the br
    // directory, since serve() puts the table under /br/s1/. LOGIN_RND is the figure the table's
    // request must carry as its rnd.
    void run() {
        edition::RunningPreloader::start(edition::Editions::get(edition::EditionId::PortugueseB));
        ComponentSetting::CLIENT_BASE = Value(flash::fromUtf8(server.gameDirectoryAddress("br")));
        ComponentSetting::RESOURCE_PATH = Value(u"http://h/");
        ComponentSetting::LOGIN_RND = 1234.5;
    }
    // Lineage B's table has a single zlib layer, while lineage A's tables need two.
    void serve(const std::string& document) {
        server.putFile("/br/s1/resouececheck.sq", gameserver::zlibCompressed(document));
    }
    // The function holds a reference to the caller's int, so the int must live for as long as the
    // installer may call back.
    std::shared_ptr<flash::Function> counter(int& calls) {
        return flash::makeFunction([&calls](std::span<const Value>) {
            ++calls;
            return Value();
        });
    }
    static std::shared_ptr<flash::xml::XML> config(const std::u16string& inner = u"") {
        return flash::xml::XML::parse(u"<config>" + inner + u"</config>");
    }
    std::u16string md5Of(const std::u16string& key) const { return ComponentSetting::md5Dic()->get(Value(key)).toString(); }

    testsupport::TempDir storage;
    flash::Player player;
    gameserver::GameServer server{gameserver::ServerConfig{}};
};

}  // namespace

TEST_F(MD5InstallerTest, TheVersionAndCheckListsFillTheirTables) {
    // The second name holds a backslash, as the raw string keeps it, and is expected under a key
    // with a forward slash. The check list sits one level deeper than the version list and must
    // still be found.
    serve(R"(<files><version><Item name="a.swf" md5="v1"/><Item name="ui\b.swf" md5="v2"/></version>)"
          R"(<x><check><Item name="a.swf" md5="c1"/><Item name="c.swf" md5="c1"/></check></x></files>)");
    int calls = 0;
    MD5Installer::setup(config(), counter(calls));
    ASSERT_TRUE(player.runUntil([&] { return calls > 0; }, 10000));
    EXPECT_EQ(md5Of(u"http://h/a.swf"), u"c1");  // the check list's md5 replaces the version
    EXPECT_EQ(md5Of(u"http://h/ui/b.swf"), u"v2");
    EXPECT_EQ(ComponentSetting::checkMD5()->get(Value(u"http://h/c.swf")).toString(), u"c1");
    EXPECT_EQ(ComponentSetting::checkMD5()->keys().size(), 2u);
    ASSERT_EQ(ComponentSetting::MD5_OBJECT()->length(), 2u);  // a repeated md5 twice
    // Only md5s from the check list count here: c1 is in it, while v2 stands in the version list
    // alone.
    EXPECT_TRUE(ComponentSetting::checkNeedAnalyzeMd5(u"c1"));
    EXPECT_FALSE(ComponentSetting::checkNeedAnalyzeMd5(u"v2"));
    const auto sent = server.requests().of("/br/s1/resouececheck.sq");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].field("rnd"), "1234.5");
}

TEST_F(MD5InstallerTest, EveryCallerIsToldOnceAndTheTableLoadsOnce) {
    serve(R"(<files><version><Item name="a" md5="v"/></version></files>)");
    int first = 0, second = 0, third = 0, progress = 0;
    MD5Installer::setup(config(), counter(first), counter(progress));
    MD5Installer::setup(config(), counter(second));  // while it loads
    EXPECT_TRUE(MD5Installer::setupIsStarted());
    // The sum passes 1 when both callers have been told, or when one was told twice. The two exact
    // checks below tell these apart.
    ASSERT_TRUE(player.runUntil([&] { return first + second > 1; }, 10000));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    MD5Installer::setup(config(), counter(third));  // after: at once
    // The player has not run since the call, so the callback must have been called inside setup
    // itself.
    EXPECT_EQ(third, 1);
    // A second more gives a repeated call or a second download the time to show up in the counts
    // below.
    player.advance(1000);
    EXPECT_EQ(first + second + third, 3);
    EXPECT_EQ(server.requests().countOf("/br/s1/resouececheck.sq"), 1u);
}

TEST_F(MD5InstallerTest, TheConfigsUpdatesReachTheStoreAndStoredFilesTakeTheirMd5) {
    for (bool withUpdate : {true, false}) {
        // A run that finds the store's index, with one file stored without a known version.
        flash::net::SharedObject::forgetAll();
        run();
        LoaderSavingManager::setup();
        flash::net::SharedObject::forgetAll();
        run();
        LoaderSavingManager::setup();
        // The md5 given here is not the table's abc, so a later lookup with abc can succeed only
        // once the table's md5 has been put on the stored file.
        LoaderSavingManager::cacheFile(u"http://h/ui/q.png", flash::utils::ByteArray::fromText("q"), u"quillon");
        LoaderSavingManager::saveFilesToLocal();
        // The file has to be written before the table arrives, as the test is about a file already
        // in the store.
        ASSERT_TRUE(player.runUntil([] { return !LoaderSavingManager::hasFileToSave(); }, 10000));

        serve(R"(<files><version><Item name="ui/q.png" md5="abc"/></version></files>)");
        int calls = 0;
        MD5Installer::setup(config(withUpdate ? u"<a><update><version from='0' to='2'><file value='x/*.none'/></version></update></a>" : u""),
                            counter(calls));
        ASSERT_TRUE(player.runUntil([&] { return calls > 0; }, 10000)) << withUpdate;
        EXPECT_EQ(LoaderSavingManager::updateLevel(), withUpdate ? 2 : 0) << withUpdate;
        // Without an update in the config the table's md5 is not given to the stored file, and the
        // lookup with abc finds nothing.
        EXPECT_EQ(LoaderSavingManager::loadCachedFile(u"http://h/ui/q.png", u"abc") != nullptr, withUpdate) << withUpdate;
    }
}

TEST_F(MD5InstallerTest, AFailedTableStillAppliesTheUpdatesAndCompletes) {
    LoaderSavingManager::setup();
    server.setFault("/br/s1/resouececheck.sq", gameserver::Fault::withStatus(404));
    int calls = 0;
    // The updates come from the config and not from the table, so the 404 must not hold them back:
    // the level still goes from 0 to 3.
    MD5Installer::setup(config(u"<update><version from='0' to='3'/></update>"), counter(calls));
    ASSERT_TRUE(player.runUntil([&] { return calls > 0; }, 10000));
    EXPECT_EQ(LoaderSavingManager::updateLevel(), 3);
    EXPECT_EQ(ComponentSetting::md5Dic()->keys().size(), 0u);
    EXPECT_TRUE(MD5Installer::setupIsCompleted());
}
