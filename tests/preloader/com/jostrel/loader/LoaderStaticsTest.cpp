/*
 * Checks that lookups by name and C++ callers reach the same loader statics, and that starting
 * another preloader resets them. Values are written through the class object from the domain and
 * read back through C++, then the edition changes and defaults are expected. The statics are
 * process-wide, so the test starts the base edition both first and last.
 */
#include <gtest/gtest.h>

#include "com/jostrel/loader/DisplayLoader.h"
#include "com/jostrel/loader/LoaderManagerII.h"
#include "edition/Editions.h"
#include "edition/RunningPreloader.h"
#include "flash/core/Error.h"
#include "preloader/com/jostrel/PreloaderDomain.h"

using com::jostrel::loader::DisplayLoader;
using com::jostrel::loader::LoaderManagerII;
using flash::Value;

// The loader classes' shared statics: by name for the game client, and fresh at every preloader start.
TEST(LoaderStatics, SharedStaticsAreReachedByNameAndStartAgainWithEachPreloader) {
    edition::RunningPreloader::start(edition::Editions::base());
    auto domain = testing_preloader::preloaderDomain();
    auto displayLoader = domain->getDefinition(u"com.jostrel.loader.DisplayLoader");
    auto queueClass = domain->getDefinition(u"com.jostrel.loader.LoaderManagerII");
    EXPECT_EQ(displayLoader->getProperty(u"isDebug"), Value(false));
    EXPECT_TRUE(displayLoader->getProperty(u"Context").isNull());
    displayLoader->setProperty(u"isDebug", Value(true));
    displayLoader->setProperty(u"isOldres", Value(true));
    auto context = flash::create<flash::system::LoaderContext>(false, domain);
    displayLoader->setProperty(u"Context", Value(context));
    EXPECT_TRUE(DisplayLoader::isDebug());
    EXPECT_EQ(DisplayLoader::Context(), context);

    auto queue = queueClass->getProperty(u"instance").as<LoaderManagerII>();
    ASSERT_EQ(queue, LoaderManagerII::instance());
    queue->markFailed(u"ui/a.png");
    EXPECT_TRUE(queue->hasFailed(u"ui/a.png"));
    // The failed urls are also visible by name, as properties of notExist that hold true.
    EXPECT_EQ(queue->getProperty(u"notExist").toObject()->getProperty(u"ui/a.png"), Value(true));

    edition::RunningPreloader::start(edition::Editions::get(edition::EditionId::EnglishB));
    EXPECT_FALSE(DisplayLoader::isDebug());
    EXPECT_FALSE(DisplayLoader::Context());
    // The old queue is still held here, so its address cannot be reused and the comparison really
    // proves a new instance.
    EXPECT_NE(LoaderManagerII::instance(), queue);
    EXPECT_FALSE(LoaderManagerII::instance()->hasFailed(u"ui/a.png"));
    // The base edition accepted a write to isOldres above, but EnglishB has no such static. The
    // class object fetched before the restart follows the running edition.
    EXPECT_THROW(displayLoader->getProperty(u"isOldres"), flash::ReferenceError);
    edition::RunningPreloader::start(edition::Editions::base());
}
