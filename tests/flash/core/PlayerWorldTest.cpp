// Each player starts a fresh world: roots, stores, the HTTP engine, the current domain and the
// broadcast lists of one player are not seen by the next, nor by one beside it.
#include <gtest/gtest.h>

#include "flash/core/Error.h"
#include "flash/core/Player.h"
#include "flash/events/Event.h"
#include "flash/events/EventDispatcher.h"
#include "flash/filesystem/File.h"
#include "flash/net/HttpEngine.h"
#include "flash/net/SharedObject.h"
#include "flash/system/ApplicationDomain.h"
#include "support/TestPaths.h"

using flash::Player;
using flash::filesystem::File;
using flash::net::HttpEngine;
using flash::net::SharedObject;
using flash::system::ApplicationDomain;

namespace {

// Leaves one of every kind of state behind in the running player.
void dirty(const std::filesystem::path& storage, const std::shared_ptr<flash::events::EventDispatcher>& listener) {
    File::setApplicationRoot(storage);
    File::setStorageRoot(storage);
    SharedObject::getLocal(u"left")->data()->setProperty(u"k", flash::Value(1));
    SharedObject::setFlushPolicy([](const SharedObject&, int32_t) { return SharedObject::FlushAnswer::Refused; });
    HttpEngine::setTimeouts({5, 5});
    HttpEngine::setResponseLimit(7);
    HttpEngine::setExtraCertificateAuthority("/nowhere.pem");
    ApplicationDomain::setCurrentDomain(std::make_shared<ApplicationDomain>());
    listener->addEventListener(flash::events::Event::ENTER_FRAME, [](flash::events::Event&) {});
}

void expectFresh() {
    EXPECT_THROW(File::applicationRoot(), flash::IllegalOperationError);
    EXPECT_THROW(File::storageRoot(), flash::IllegalOperationError);
    EXPECT_EQ(HttpEngine::timeouts().connectMs, HttpEngine::Timeouts{}.connectMs);
    EXPECT_EQ(HttpEngine::timeouts().stallMs, HttpEngine::Timeouts{}.stallMs);
    EXPECT_EQ(HttpEngine::responseLimit(), flash::utils::MemoryLimits::HTTP_ANSWER);
    EXPECT_EQ(HttpEngine::extraCertificateAuthority(), "");
    EXPECT_EQ(HttpEngine::instance().active(), 0u);
    EXPECT_EQ(ApplicationDomain::currentDomain(), ApplicationDomain::systemDomain());
    EXPECT_TRUE(flash::events::EventDispatcher::broadcastTargets(flash::events::Event::ENTER_FRAME).empty());
}

TEST(PlayerWorld, APlayerAfterAnotherStartsFresh) {
    testsupport::TempDir storage;
    auto listener = std::make_shared<flash::events::EventDispatcher>();
    std::shared_ptr<SharedObject> first;
    {
        Player player;
        dirty(storage.path(), listener);
        first = SharedObject::getLocal(u"left");
        EXPECT_EQ(flash::events::EventDispatcher::broadcastTargets(flash::events::Event::ENTER_FRAME).size(), 1u);
    }
    Player next;
    expectFresh();
    // The same store name opens a new object that reads the disk, not the first player's.
    File::setStorageRoot(storage.path());
    EXPECT_NE(SharedObject::getLocal(u"left"), first);
    // A dispatcher of the first player that takes a new listener joins this one's lists.
    listener->addEventListener(flash::events::Event::EXIT_FRAME, [](flash::events::Event&) {});
    EXPECT_EQ(flash::events::EventDispatcher::broadcastTargets(flash::events::Event::ENTER_FRAME).size(), 1u);
}

TEST(PlayerWorld, PlayersSideBySideKeepTheirOwn) {
    testsupport::TempDir a, b;
    auto listener = std::make_shared<flash::events::EventDispatcher>();
    Player outer;
    dirty(a.path(), listener);
    HttpEngine* outerEngine = &HttpEngine::instance();
    {
        Player inner;  // the running player until it goes
        expectFresh();
        EXPECT_NE(&HttpEngine::instance(), outerEngine);
        File::setStorageRoot(b.path());
        EXPECT_EQ(File::storageRoot(), b.path());
    }
    EXPECT_EQ(File::storageRoot(), a.path());
    EXPECT_EQ(HttpEngine::responseLimit(), 7u);
    EXPECT_EQ(&HttpEngine::instance(), outerEngine);
    EXPECT_NE(ApplicationDomain::currentDomain(), ApplicationDomain::systemDomain());
}

TEST(PlayerWorld, WithoutAPlayerStateIsRefusedAndReadsAsUnset) {
    EXPECT_THROW(File::setStorageRoot("/tmp"), flash::IllegalOperationError);
    EXPECT_THROW(File::storageRoot(), flash::IllegalOperationError);
    EXPECT_THROW(HttpEngine::instance(), flash::IllegalOperationError);
    EXPECT_EQ(ApplicationDomain::currentDomain(), ApplicationDomain::systemDomain());
    // Clearing what is already clear needs no player, as tests' tear-downs do.
    EXPECT_NO_THROW(ApplicationDomain::setCurrentDomain(nullptr));
    EXPECT_NO_THROW(SharedObject::setFlushPolicy(nullptr));
    EXPECT_NO_THROW(SharedObject::forgetAll());
}

// Two cases that would depend on their order if the state were the process's: the first leaves
// everything set, the second must find nothing of it. gtest runs them in this order unless shuffled.
TEST(PlayerWorldOrder, LeavesStateBehind) {
    static testsupport::TempDir storage;
    static auto listener = std::make_shared<flash::events::EventDispatcher>();
    Player player;
    dirty(storage.path(), listener);
}

TEST(PlayerWorldOrder, FindsNoneOfIt) {
    Player player;
    expectFresh();
}

}  // namespace
