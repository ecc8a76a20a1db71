/*
 * Checks how a session id is picked out of a Cookie header and how the store finds, binds and
 * drops the sessions it opened.
 */
#include "gameserver/SessionStore.h"

#include <gtest/gtest.h>

using gameserver::SessionStore;

TEST(SessionStore, FindsACookieAmongOthers) {
    struct Case { const char* header; std::optional<std::string_view> value; };
    // The name must match in full, so "vsidx" and "xvsid" are passed over, and the space before a
    // semicolon is not part of the value. A cookie with an empty value is found, unlike a missing
    // one.
    for (const Case& c : std::vector<Case>{{"vsid=abc", "abc"},
                                           {"a=1; vsid=abc", "abc"},
                                           {"vsidx=1;vsid=abc ; b=2", "abc"},
                                           {"vsid=", ""},
                                           {"a=1; b", std::nullopt},
                                           {"", std::nullopt},
                                           {"xvsid=abc", std::nullopt}})
        EXPECT_EQ(SessionStore::cookieValue(c.header, "vsid"), c.value) << c.header;
}

TEST(SessionStore, DropsTheOldestSessionsPastItsCap) {
    SessionStore store;
    const std::string first = store.open("br", "ana");
    std::string last;
    // Together with the first session this opens one more than the cap, which pushes out exactly
    // the oldest.
    for (size_t i = 0; i < SessionStore::kMaxSessions; ++i) last = store.open("br", "ana");
    EXPECT_FALSE(store.find(first, "br"));
    ASSERT_TRUE(store.find(last, "br"));
    EXPECT_EQ(store.find(last, "br")->key.size(), 32u);
    // A session is found only under the platform it was opened for.
    EXPECT_FALSE(store.find(last, "es"));
}
