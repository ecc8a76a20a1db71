// The novice progress values per lineage, their tests, and the save against the stand-in's web
// service, which only takes the session of an accepted login.
#include "newbie/NewbieSPHelper.h"

#include <gtest/gtest.h>

#include "com/jostrel/ui/ComponentSetting.h"
#include "edition/Editions.h"
#include "edition/RunningPreloader.h"
#include "flash/core/ClassInfo.h"
#include "flash/core/Error.h"
#include "flash/core/NativeLibrary.h"
#include "flash/core/Player.h"
#include "flash/core/Utf8.h"
#include "flash/events/Event.h"
#include "flash/events/UncaughtErrorEvent.h"
#include "flash/net/HttpEngine.h"
#include "gameserver/GameServer.h"
#include "gameserver/ResourceSite.h"

using com::jostrel::ui::ComponentSetting;
using edition::EditionId;
using flash::Value;
using newbie::NewbieSPHelper;

namespace {

// Drives the save against a real server object with one account. Replies arrive only while the
// player runs, so a test starts a save and then waits with runUntil; completions and uncaught
// count what came back.
class NewbieSPHelperTest : public ::testing::Test {
protected:
    NewbieSPHelperTest() {
        gameserver::ServerConfig config;
        config.account = gameserver::Account{"ana", "secret"};
        server = std::make_unique<gameserver::GameServer>(config);
        server->start();
        // The server must be running by now, because the request path is built from its address.
        as(EditionId::PortugueseA);
        // As after an accepted login: the record's key is the session's.
        record = flash::newObject();
        record->setDynamic(u"userId", Value(10001));
        record->setDynamic(u"key", Value(flash::fromUtf8(gameserver::ResourceSite::md5Of("4711"))));
        // The server's half of the session: the account gets the same key as the record. If the
        // two differ, the service refuses the save.
        server->accounts().update("ana", [](gameserver::GameAccount& a) { a.sessionKey = gameserver::ResourceSite::md5Of("4711"); });
        player.uncaughtErrorEvents().addEventListener(flash::events::UncaughtErrorEvent::UNCAUGHT_ERROR,
                                                      [this](flash::events::Event& e) {
                                                          ++uncaught;
                                                          // Marks the error as handled, so a test can count it
                                                          // without the default error report.
                                                          e.preventDefault();
                                                      });
    }
    ~NewbieSPHelperTest() override {
        server->stop();
        // Leaves the base edition running for whichever test comes next in this process.
        edition::RunningPreloader::start(edition::Editions::base());
    }
    // The path is set after the start, so that it holds for the preloader that is now running.
    void as(EditionId id) {
        edition::RunningPreloader::start(edition::Editions::get(id));
        ComponentSetting::REQUEST_PATH = Value(flash::fromUtf8(server->gameDirectoryAddress("br") + "service/"));
    }
    // Counts the calls and keeps the event's target. The target is a bare pointer that keeps
    // nothing alive, so compare it with null and do not use it further.
    std::shared_ptr<flash::Function> noting() {
        return flash::makeFunction([this](std::span<const Value> a) {
            ++completions;
            // The callers detach themselves through the event.
            if (auto e = a.empty() ? nullptr : a[0].as<flash::events::Event>()) target = e->target();
            return Value();
        });
    }
    std::string stored() const { return server->accounts().find("ana")->noviceProcess; }
    static constexpr const char* kPath = "/br/s1/service/updateplayernovice";

    flash::Player player;
    std::unique_ptr<gameserver::GameServer> server;
    std::shared_ptr<flash::Object> record;
    int completions = 0;
    int uncaught = 0;
    flash::events::EventDispatcher* target = nullptr;
};

}  // namespace

TEST_F(NewbieSPHelperTest, TheProgressValuesAndTestsOfEachLineage) {
    // Going through the class by name shows which constants the running edition has; a missing one
    // throws ReferenceError.
    const auto cls = flash::NativeLibrary::named("preloader").find(u"newbie.NewbieSPHelper");
    ASSERT_TRUE(cls);
    as(EditionId::EnglishA);
    EXPECT_EQ(cls->getProperty(u"NEWBIE_NAMEEND").toInt32(), 10000);
    EXPECT_EQ(cls->getProperty(u"NEWBIE_START_CAMPAIGN").toInt32(), 11000);
    EXPECT_EQ(cls->getProperty(u"NEWBIE_GOTOCASTLE").toInt32(), 19000);
    EXPECT_THROW(cls->getProperty(u"NEWBIE_SELECT_ROLE"), flash::ReferenceError);
    // Even the direct call throws in this lineage, not just the lookup by name.
    EXPECT_THROW(NewbieSPHelper::checkIsEnterSP(1), flash::ReferenceError);
    as(EditionId::EnglishB2);
    EXPECT_THROW(cls->getProperty(u"NEWBIE_NAMEEND"), flash::ReferenceError);
    EXPECT_EQ(cls->getProperty(u"NEWBIE_SELECT_ROLE").toInt32(), 15000);
    EXPECT_EQ(cls->getProperty(u"NEWBIE_START_CAMPAIGN").toInt32(), 16000);
    EXPECT_EQ(cls->getProperty(u"NEWBIE_GOTOCASTLE").toInt32(), 19000);
    // The border is 15000: anything below it, negative values too, enters the SP step, exactly
    // 15000 selects a role, and from 15001 on both tests are false.
    for (const auto& [value, enterSP, selectRole] : std::vector<std::tuple<int32_t, bool, bool>>{
             {-5, true, false}, {0, true, false}, {14999, true, false}, {15000, false, true}, {15001, false, false},
             {19000, false, false}}) {
        EXPECT_EQ(NewbieSPHelper::checkIsEnterSP(value), enterSP) << value;
        EXPECT_EQ(NewbieSPHelper::checkIsEnterSelectRole(value), selectRole) << value;
    }
}

TEST_F(NewbieSPHelperTest, TheSaveWritesTheRecordFirstThenPostsItsFields) {
    NewbieSPHelper::saveNoviceProcess(record, 0, noting());
    EXPECT_EQ(*record->findDynamic(u"noviceProcess"), Value(0));  // the number, before any reply
    ASSERT_TRUE(player.runUntil([&] { return completions > 0; }, 10000));
    // The account holds the value as text, while the record above holds a number.
    EXPECT_EQ(stored(), "0");
    const auto sent = server->requests().of(kPath);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, "POST");
    EXPECT_EQ(sent[0].field("op"), "1");
    EXPECT_EQ(sent[0].field("userid"), "10001");
    EXPECT_EQ(sent[0].field("noviceprocess"), "0");
    EXPECT_TRUE(target);

    // Without a callback the save still goes.
    NewbieSPHelper::saveNoviceProcess(record, 19000);
    ASSERT_TRUE(player.runUntil([&] { return stored() == "19000"; }, 10000));
    // With no callback to wait for, the test lets the last request finish first; a wrongly
    // repeated callback or a late error would then show in the counts below.
    ASSERT_TRUE(player.runUntil([] { return flash::net::HttpEngine::instance().active() == 0; }, 10000));
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(uncaught, 0);
}

TEST_F(NewbieSPHelperTest, AFailedSaveIsLoggedOnceAndItsCallbackStillRuns) {
    // This key differs from the account's session key, which is what makes the service refuse the
    // save.
    record->setDynamic(u"key", Value(u"not the session"));
    NewbieSPHelper::saveNoviceProcess(record, 10000, noting());
    ASSERT_TRUE(player.runUntil([&] { return completions > 0; }, 10000));
    EXPECT_EQ(uncaught, 1);
    EXPECT_EQ(stored(), "0");  // the service refused it
    // The record was written before the request went out and is not rolled back when the save
    // fails.
    EXPECT_EQ(*record->findDynamic(u"noviceProcess"), Value(10000));
}
