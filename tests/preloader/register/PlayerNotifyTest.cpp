// The publisher notification: which site codes ask for it and for which server, its form-encoded
// query, and, through the success chain, its arrival at the stand-in or its loss to a dead server,
// which leaves the chain alone.
#include "register/PlayerNotify.h"

#include <gtest/gtest.h>

#include "flash/core/Utf8.h"
#include "preloader/register/CreationFixture.h"
#include "register/CreationSteps.h"

using creation_test::CreationFixture;
using creation_test::FakeDesign;
using register_::CreationSteps;
using register_::PlayerNotify;

namespace {

// A create request that succeeds on a platform of that site, with the notification server set.
void createOn(CreationFixture& f, const std::u16string& server) {
    // The path must be in place before the steps run, because the notification's address is built
    // from it once the creation succeeds.
    PlayerNotify::setServerPath(server);
    FakeDesign design;
    auto steps = std::make_shared<CreationSteps>(design, f.record, nullptr);
    steps->loadRegister();
    // A failed ASSERT leaves only this helper, so the calling test would carry on. Reaching
    // HandedOff also says nothing about whether the notification has arrived, which callers must
    // check for themselves.
    ASSERT_TRUE(f.runUntil([&] { return steps->state() == CreationSteps::State::HandedOff; }));
}

}  // namespace

TEST(PlayerNotify, TheSiteTable) {
    CreationFixture f;
    struct Case {
        const char16_t* site;
        // Empty means the site asks for no notification. Zero still means one is sent, to server
        // 0.
        std::optional<int32_t> server;
    };
    // The number is what stands between the first underscore and the next one or the end, so
    // tesmir_12_3 gives 12 and 007 gives 7. 9999999999 is above the int32 limit of 2147483647 and
    // falls back to 0, as do a missing number and one with other characters in it. The prefix must
    // match whole and in case.
    for (const auto& c : std::vector<Case>{{u"tesmir_12", 12},
                                           {u"tesmir_007", 7},
                                           {u"tesmir_12_3", 12},
                                           {u"tesmir", 0},
                                           {u"tesmir_", 0},
                                           {u"tesmir_abc", 0},
                                           {u"tesmir_12abc", 0},  // only decimal digits name a server
                                           {u"tesmir_0x1F", 0},
                                           {u"tesmir_-3", 0},
                                           {u"tesmir_9999999999", 0},
                                           {u"Tesmir_12", std::nullopt},
                                           {u"xtesmir_12", std::nullopt},
                                           {u"tesmirs_12", std::nullopt},
                                           {u"br", std::nullopt},
                                           {u"", std::nullopt}}) {
        EXPECT_EQ(PlayerNotify::serverFor(c.site), c.server) << flash::toUtf8(c.site);
    }
}

TEST(PlayerNotify, TheQueryIsFormEncodedAndTheAddressNamesTheServersNumber) {
    CreationFixture f;
    PlayerNotify::setServerPath(u"http://n{0}.example/x/");
    const auto address = PlayerNotify::addressFor(u"tesmir_3", u"a b&c=ç+");
    ASSERT_TRUE(address);
    // 32 is the length of the expected text, with {0} already replaced by 3. What follows
    // playerNotify is left open here.
    EXPECT_EQ(address->substr(0, 32), u"http://n3.example/x/playerNotify");
    // A blank becomes %20 and a typed plus %2B, so the two stay apart. The ç is escaped as its two
    // UTF-8 bytes, C3 and A7. Only the start of rnd can be compared, as its digits are random.
    EXPECT_NE(address->find(u"?username=a%20b%26c%3D%C3%A7%2B&site=tesmir_3&type=4&rnd=0."), std::u16string::npos)
        << flash::toUtf8(*address);
    EXPECT_FALSE(PlayerNotify::addressFor(u"br", u"ana"));
}

TEST(PlayerNotify, ACreationOnAPublishersSiteNotifiesItsServerAndADeadServerChangesNothing) {
    CreationFixture f(edition::EditionId::PortugueseA, "tesmir_12");
    const std::string port = std::to_string(f.server->port());
    createOn(f, flash::fromUtf8("http://notify{0}.localhost:" + port + "/"));
    // The request travels apart from the success chain, so it needs its own wait. The assertion
    // also guards the index 0 below.
    ASSERT_TRUE(f.runUntil([&] { return f.server->requests().countOf("/playerNotify") == 1; }));
    const auto sent = f.server->requests().of("/playerNotify")[0];
    EXPECT_EQ(sent.method, "GET");
    EXPECT_EQ(sent.host, "notify12.localhost:" + port);
    EXPECT_EQ(sent.field("username"), "ana");
    EXPECT_EQ(sent.field("site"), "tesmir_12");
    EXPECT_EQ(sent.field("type"), "4");
    // A missing field becomes -1 and fails the range check below, where parsing an empty text
    // would throw.
    const double rnd = std::stod(sent.field("rnd").value_or("-1"));
    EXPECT_TRUE(rnd >= 0 && rnd < 1);

    // Nothing listens at the notification server: the character is made and the screen hands off.
    f.server->accounts().update("ana", [](gameserver::GameAccount& a) { a.hasCharacter = false, a.nickname.clear(); });
    createOn(f, u"http://127.0.0.1:1/n{0}/");
    // The condition is never true, so this runs out the whole 1000 ms and gives the refused
    // connection time to surface as an uncaught error.
    f.runUntil([] { return false; }, 1000);
    // The one request counted is still that of the first creation.
    EXPECT_EQ(f.server->requests().countOf("/playerNotify"), 1u);
    EXPECT_TRUE(f.uncaught.empty());
}

TEST(PlayerNotify, OtherSitesSendNothing) {
    CreationFixture f(edition::EditionId::PortugueseB, "Tesmir_12");
    // The path leads to the live server, so a count of zero shows that nothing was sent, not that
    // it got lost.
    createOn(f, flash::fromUtf8("http://notify{0}.localhost:" + std::to_string(f.server->port()) + "/"));
    f.runUntil([] { return false; }, 500);
    EXPECT_EQ(f.server->requests().countOf("/playerNotify"), 0u);
}
