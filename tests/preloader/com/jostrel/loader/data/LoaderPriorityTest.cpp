/*
 * Pins down how a request's priority number decides its treatment: loaded immediately, loaded
 * alone, or dropped at a scene change. The last of these also depends on the request's clear flag
 * and on the running edition. Each test therefore starts the edition it needs, and the one that
 * switches editions puts the base edition back at its end.
 */
#include <gtest/gtest.h>

#include "com/jostrel/loader/data/LoaderInfo.h"
#include "com/jostrel/loader/data/LoaderPriority.h"
#include "edition/Editions.h"
#include "edition/RunningPreloader.h"

using com::jostrel::loader::data::LoaderInfo;
using com::jostrel::loader::data::LoaderPriority;
using edition::EditionId;

namespace {

std::shared_ptr<LoaderInfo> request(int32_t priority, bool clearFlag = false) {
    auto info = flash::create<LoaderInfo>();
    info->priority = priority;
    info->canClearWhenSetScene = clearFlag;
    return info;
}

TEST(LoaderPriority, ImmediateAndMonopolisingLevels) {
    edition::RunningPreloader::start(edition::Editions::base());
    EXPECT_TRUE(LoaderPriority::isImidiatyLoader(request(0).get()));
    EXPECT_FALSE(LoaderPriority::isImidiatyLoader(request(-1).get()));
    // Only 9 and 10 monopolise here; their neighbours 8 and 11 mark both ends of the range.
    EXPECT_TRUE(LoaderPriority::isMonopolizeLoader(request(9).get()));
    EXPECT_TRUE(LoaderPriority::isMonopolizeLoader(request(10).get()));
    EXPECT_FALSE(LoaderPriority::isMonopolizeLoader(request(11).get()));
    EXPECT_FALSE(LoaderPriority::isMonopolizeLoader(request(8).get()));
    EXPECT_EQ(LoaderPriority::canRemoveList()->length(), 2u);
}

TEST(LoaderPriority, ClearingAtASceneChangeByLineage) {
    struct Case {
        EditionId edition;
        int32_t priority;
        bool flag, clearable;
    };
    // In PortugueseA priority 8 is clearable only with the flag, and priority 1 is not clearable
    // even with it. The PortugueseB and EnglishB rows clear 8 and 0 although the flag is off.
    for (const auto& c : std::vector<Case>{{EditionId::PortugueseA, 1, true, false},
                                           {EditionId::PortugueseA, 8, false, false},
                                           {EditionId::PortugueseA, 8, true, true},
                                           {EditionId::PortugueseB, 1, true, false},
                                           {EditionId::PortugueseB, 8, false, true},
                                           {EditionId::EnglishB, 0, false, true}}) {
        edition::RunningPreloader::start(edition::Editions::get(c.edition));
        EXPECT_EQ(LoaderPriority::isCanClearLoader(request(c.priority, c.flag).get()), c.clearable)
            << static_cast<int>(c.edition) << " " << c.priority;
    }
    edition::RunningPreloader::start(edition::Editions::base());
}

}  // namespace
