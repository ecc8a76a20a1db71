/*
 * Feeds texts to the filter manager's setup by name, as a script would, and compares the list left
 * in agentFilter. Each case restarts the preloader first, which puts hasSetup back to false.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "edition/Editions.h"
#include "edition/RunningPreloader.h"
#include "flash/core/Utf8.h"
#include "manager/AgentFilterManager.h"
#include "preloader/com/jostrel/PreloaderDomain.h"

using flash::Value;
using manager::AgentFilterManager;

TEST(AgentFilterManager, TheFirstLineLowerCasedAndSplitAtBarsIsTheList) {
    struct Case {
        Value content;
        std::vector<std::u16string> list;
    };
    // The first line ends at the \n alone, so a \r before it stays in the last entry. Empty pieces
    // are kept, which is why empty or undefined content gives one empty text rather than an empty
    // list.
    const std::vector<Case> cases = {
        {Value(u"a||b"), {u"a", u"", u"b"}},
        {Value(u"Proxy|SPAM\r\nsecond|line"), {u"proxy", u"spam\r"}},
        {Value(u""), {u""}},
        {Value(), {u""}},
        {Value(u"İNDİR|東京"), {u"indir", u"東京"}},
    };
    for (const auto& c : cases) {
        edition::RunningPreloader::start(edition::Editions::base());
        EXPECT_FALSE(AgentFilterManager::hasSetup());
        auto cls = testing_preloader::preloaderDomain()->getDefinition(u"manager.AgentFilterManager");
        auto single = cls->getProperty(u"Instance").toObject();
        ASSERT_EQ(single, AgentFilterManager::Instance());
        single->callProperty(u"setup", std::vector<Value>{c.content});
        EXPECT_TRUE(cls->getProperty(u"hasSetup").toBoolean());
        auto list = single->getProperty(u"agentFilter").as<flash::Array>();
        ASSERT_TRUE(list);
        EXPECT_EQ(list->texts(), c.list) << flash::toUtf8(c.content.isUndefined() ? u"(none)" : c.content.toString());
    }
}
