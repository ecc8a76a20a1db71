/*
 * Checks how names are put together from a small library text and how evenly they are drawn. A
 * test installs its library through an analyzer, then draws many names and counts them. The
 * fixture starts the base edition and seeds the random source before each test, so the counts
 * repeat from run to run.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "com/jostrel/loader/NamesLibAnalyzer.h"
#include "edition/Editions.h"
#include "edition/RunningPreloader.h"
#include "flash/core/Error.h"
#include "flash/core/Math.h"
#include "manager/NamesLibManager.h"
#include "preloader/com/jostrel/PreloaderDomain.h"

using com::jostrel::loader::NamesLibAnalyzer;
using flash::Value;
using manager::NamesLibManager;

namespace {

class NamesLibManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        edition::RunningPreloader::start(edition::Editions::base());
        flash::Math::seedRandom(5);
    }

    // The texts used here hold the family names on the first line, the given names for sex 0 on
    // the second and those for other values on the third, with commas between. A leading # line
    // adds no names.
    static void library(const std::u16string& file) {
        auto analyzer = flash::create<NamesLibAnalyzer>();
        analyzer->analyze(Value(file));
        NamesLibManager::setup(analyzer);
    }

    static std::map<std::u16string, int> draws(int32_t sex, int count) {
        std::map<std::u16string, int> seen;
        for (int i = 0; i < count; ++i) ++seen[NamesLibManager::newName(sex)];
        return seen;
    }
};

}  // namespace

TEST_F(NamesLibManagerTest, BeforeSetUpNamesAreEmpty) {
    EXPECT_FALSE(NamesLibManager::hasSetup());
    EXPECT_EQ(NamesLibManager::newName(0), u"");
    EXPECT_EQ(NamesLibManager::newName(1), u"");
}

TEST_F(NamesLibManagerTest, AFamilyNameThenAGivenNameOfTheSexEachEquallyLikely) {
    library(u"#list\nKor,Tam\nEli,Ena\nDar,Vok");
    EXPECT_TRUE(NamesLibManager::hasSetup());
    // Two family names times two given names make four results, so 4000 draws give about 1000
    // each. The standard deviation is about 27, well inside the tolerance of 120.
    const auto girls = draws(0, 4000);
    ASSERT_EQ(girls.size(), 4u);
    for (const char16_t* name : {u"koreli", u"korena", u"tameli", u"tamena"}) EXPECT_NEAR(girls.at(name), 1000, 120);
    // Sex values other than 0, even 2 and -1, draw from the third line.
    for (int32_t sex : {1, 2, -1}) {
        const auto boys = draws(sex, 400);
        for (const auto& [name, count] : boys)
            EXPECT_TRUE(name.ends_with(u"dar") || name.ends_with(u"vok")) << sex;
        EXPECT_EQ(boys.size(), 4u);
    }
}

TEST_F(NamesLibManagerTest, EmptyEntriesAndMissingLinesContributeNothing) {
    // "eli,,ena" counts as three given names, the middle one empty, so about a third of 900 draws
    // is the bare family name kor.
    library(u"kor\neli,,ena");
    const auto seen = draws(0, 900);
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_NEAR(seen.at(u"kor"), 300, 60);  // the empty given name
    EXPECT_EQ(draws(1, 50), (std::map<std::u16string, int>{{u"kor", 50}}));  // no third line
}

TEST_F(NamesLibManagerTest, RandomIsUniformOverBothEndsAndNeverNegative) {
    struct Case {
        int32_t min, max, out;
    };
    // A maximum below the minimum gives the minimum, as 5..2 gives 5, and a negative result comes
    // out as 0.
    for (const auto& c : std::vector<Case>{{3, 3, 3}, {5, 2, 5}, {-4, -1, 0}, {-7, -9, 0}})
        EXPECT_EQ(NamesLibManager::random(c.min, c.max), c.out) << c.min << ".." << c.max;
    std::map<int32_t, int> seen;
    for (int i = 0; i < 6000; ++i) ++seen[NamesLibManager::random(0, 5)];
    ASSERT_EQ(seen.size(), 6u);
    // The ends 0 and 5 must get the same share as the inner values; rounding a scaled random
    // number would give them half.
    for (const auto& [n, count] : seen) EXPECT_NEAR(count, 1000, 130) << n;
    // This span is 2^32 - 1, which does not fit in 32 signed bits.
    EXPECT_GE(NamesLibManager::random(INT32_MIN, INT32_MAX), 0);
}

TEST_F(NamesLibManagerTest, TheLineageBEditionsHaveNoNamesLibraryByName) {
    auto cls = testing_preloader::preloaderDomain()->getDefinition(u"manager.NamesLibManager");
    EXPECT_EQ(cls->callProperty(u"random", std::vector<Value>{Value(3), Value(3)}).toInt32(), 3);
    edition::RunningPreloader::start(edition::Editions::get(edition::EditionId::EnglishB));
    // The definition fetched under the base edition is used again, yet it now refuses members that
    // the running edition lacks.
    EXPECT_THROW(cls->callProperty(u"newName", std::vector<Value>{Value(0)}), flash::ReferenceError);
    EXPECT_THROW(cls->getProperty(u"hasSetup"), flash::ReferenceError);
}
