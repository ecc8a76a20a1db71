/*
 * Checks the load request record: how ids are handed out, what dispose resets, and which names can
 * be reached in each edition. The fixture starts the preloader in the base edition before and
 * after each test. That start also puts the id counter back, so tests can expect exact ids and
 * leave no other edition running.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "com/jostrel/loader/data/LoaderInfo.h"
#include "edition/Editions.h"
#include "edition/RunningPreloader.h"
#include "flash/core/Error.h"
#include "flash/core/Function.h"
#include "preloader/com/jostrel/PreloaderDomain.h"

using com::jostrel::loader::data::LoaderInfo;
using flash::Value;

namespace {

class LoaderInfoTest : public ::testing::Test {
protected:
    void SetUp() override { edition::RunningPreloader::start(edition::Editions::base()); }
    void TearDown() override { edition::RunningPreloader::start(edition::Editions::base()); }
};

TEST_F(LoaderInfoTest, IdsCountFromOneAndDisposeDrawsANewOne) {
    auto first = flash::create<LoaderInfo>();
    auto second = flash::create<LoaderInfo>();
    auto third = flash::create<LoaderInfo>();
    EXPECT_EQ(first->id(), 1);
    EXPECT_EQ(third->id(), 3);
    // dispose draws a new id at once: the records hold 1 to 3, so the second becomes 4 and the
    // next record made gets 5.
    second->dispose();
    EXPECT_EQ(second->id(), 4);
    EXPECT_EQ(flash::create<LoaderInfo>()->id(), 5);
    // A restart resets the counter even when the edition stays the same.
    edition::RunningPreloader::start(edition::Editions::base());
    EXPECT_EQ(flash::create<LoaderInfo>()->id(), 1);
}

TEST_F(LoaderInfoTest, DisposeClearsTheRequestButKeepsItsValuesAndCounts) {
    auto info = flash::create<LoaderInfo>();
    EXPECT_TRUE(info->urlValue().isNull());
    // The count starts as NaN, which is unequal even to itself, so a plain comparison could not
    // test it.
    EXPECT_TRUE(std::isnan(info->bytesLoaded));
    auto fn = flash::makeFunction([](std::span<const Value>) { return Value(); });
    info->setUrl(Value(u"ui/a.png"));
    info->args = Value(7);
    info->urlArgs = Value(flash::newObject({{u"rnd", Value(1)}}));
    info->method = Value(u"POST");
    info->type = LoaderInfo::MODULE_LOADER;
    info->priority = 8;
    info->urlMd5 = u"ui/a_m.png";
    info->md5 = u"m";
    info->oneselfSize = true;
    info->canClearWhenSetScene = true;
    info->callBack = info->progress = info->errorFun = fn;
    info->bytesLoaded = 10;
    info->bytesTotal = 20;
    info->dispose();
    EXPECT_TRUE(info->urlValue().isNull());
    EXPECT_TRUE(info->args.isNull());
    EXPECT_EQ(info->type, 0);
    EXPECT_EQ(info->priority, 0);
    EXPECT_EQ(info->urlMd5, u"");
    EXPECT_EQ(info->md5, u"");
    EXPECT_FALSE(info->oneselfSize);
    EXPECT_FALSE(info->callBack || info->progress || info->errorFun);
    // From here on the values survive dispose. A record used again still carries its old
    // arguments, method, clear flag and byte counts until someone sets them.
    EXPECT_TRUE(info->urlArgs.isObject());
    EXPECT_EQ(info->method, Value(u"POST"));
    EXPECT_TRUE(info->canClearWhenSetScene);
    EXPECT_EQ(info->bytesLoaded, 10);
    EXPECT_EQ(info->bytesTotal, 20);
}

TEST_F(LoaderInfoTest, LineageBsRecordHasNoVersionFields) {
    auto cls = testing_preloader::preloaderDomain()->getDefinition(u"com.jostrel.loader.data.LoaderInfo");
    auto info = cls->construct();
    EXPECT_EQ(cls->getProperty(u"UN_COMPRESS_TEXT_LOADER"), Value(8));
    EXPECT_EQ(cls->getProperty(u"NULL_STR"), Value(u""));
    info->setProperty(u"md5", Value(u"abc"));
    EXPECT_EQ(info->getProperty(u"md5"), Value(u"abc"));
    // Class and object were made under the base edition and are kept across the switch, so the
    // lookups below show that the edition is consulted at each access and not fixed at
    // construction.
    edition::RunningPreloader::start(edition::Editions::get(edition::EditionId::PortugueseB));
    for (const char16_t* name : {u"urlMd5", u"md5", u"oneselfSize", u"canClearWhenSetScene"})
        EXPECT_THROW(info->getProperty(name), flash::ReferenceError);
    EXPECT_THROW(cls->getProperty(u"NULL_STR"), flash::ReferenceError);
    info->setProperty(u"url", Value(u"a.swf"));
    EXPECT_EQ(info->getProperty(u"url"), Value(u"a.swf"));
    EXPECT_EQ(info->getProperty(u"type"), Value(0));
}

}  // namespace
