/*
 * Checks that values tied to a preloader's lifetime go back to their defaults, and that editions
 * are found by code and by id. A reset counts only as long as its entry object lives; resets run
 * when RunningPreloader starts an edition or when resetAll is called directly. The running edition
 * is shared by the whole process, so the test that starts another one ends by starting the base
 * edition again.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "edition/Editions.h"
#include "edition/ResetRegistry.h"
#include "edition/RunningPreloader.h"

using edition::Editions;
using edition::PreloaderStatic;
using edition::ResetRegistry;
using edition::RunningPreloader;

TEST(ResetRegistry, StartingAPreloaderResetsEveryStaticToItsDefault) {
    PreloaderStatic<int> counter(7);
    PreloaderStatic<std::shared_ptr<std::u16string>> singleton;
    *counter = 42;
    singleton = std::make_shared<std::u16string>(u"made on first use");

    RunningPreloader::start(Editions::get(edition::EditionId::TurkishA));

    EXPECT_EQ(*counter, 7);
    EXPECT_EQ(*singleton, nullptr);
    EXPECT_EQ(RunningPreloader::edition().id, edition::EditionId::TurkishA);
    RunningPreloader::start(Editions::base());
}

TEST(ResetRegistry, ResetsRunInRegistrationOrderAndAGoneStaticLeavesNoReset) {
    std::vector<int> order;
    auto first = ResetRegistry::add([&] { order.push_back(1); });
    {
        // This entry dies with the block, before resetAll runs, so 99 must not turn up.
        auto gone = ResetRegistry::add([&] { order.push_back(99); });
    }
    // A reset that registers another (a singleton built again while resetting) does not break the walk.
    std::vector<ResetRegistry::Entry> late;
    auto second = ResetRegistry::add([&] {
        order.push_back(2);
        // The emptiness check registers the extra reset just once. It joins the end of the same
        // walk, hence the 3 after 2.
        if (late.empty()) late.push_back(ResetRegistry::add([&] { order.push_back(3); }));
    });
    ResetRegistry::resetAll();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(Editions, SixEditionsInTwoLineagesFoundByTheirCodes) {
    int lineageA = 0;
    for (const auto* e : Editions::all()) {
        ASSERT_EQ(Editions::byCode(e->code), e) << std::string(e->code.begin(), e->code.end());
        EXPECT_EQ(&Editions::get(e->id), e);
        if (e->lineage == edition::Lineage::A) ++lineageA;
    }
    EXPECT_EQ(lineageA, 3);
    EXPECT_EQ(Editions::byCode(u"xx"), nullptr);
    EXPECT_EQ(Editions::base().id, edition::EditionId::PortugueseA);
}
