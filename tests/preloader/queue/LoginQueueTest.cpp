// The login queue against a loopback server that answers each login with a scripted body: how it
// reads queue reports, how long it waits by place, its verdict on every kind of reply, what it
// sends, and the page's "CheckLogin" after each reply.
#include "queue/LoginQueue.h"

#include <gtest/gtest.h>

#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "edition/Editions.h"
#include "edition/RunningPreloader.h"
#include "flash/core/Player.h"
#include "flash/core/Utf8.h"
#include "flash/external/ExternalInterface.h"
#include "flash/external/RecordingPage.h"
#include "flash/net/URLVariables.h"
#include "flash/xml/XML.h"
#include "support/LoopbackServer.h"

using flash::Value;
using queue::LoginQueue;

namespace {

// What the queue told its caller.
struct Told {
    // Empty until backCall runs, so an accepted reply without a message still shows up as a
    // present but empty string.
    std::optional<std::u16string> success;  // the reply's message attribute
    // One entry per errorCall with its whole argument list: two values for a refusal, five for a
    // place in the queue.
    std::vector<std::vector<Value>> reports;
};

class LoginQueueTest : public ::testing::Test {
protected:
    LoginQueueTest() {
        edition::RunningPreloader::start(edition::Editions::base());
        // The handler runs on the server's thread while the test counts the sends, hence the lock
        // around the bodies.
        loopback.server().Post("/login", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex);
            bodies.push_back(req.body);
            // The body is stored first, so bodies.size() is the number of this login counted from
            // 1. With two replies scripted, the third login takes min(3, 2) - 1 = 1, the second
            // reply again. The empty check keeps 0 - 1 from wrapping around.
            const std::string answer = replies.empty() ? "" : replies[std::min(bodies.size(), replies.size()) - 1];
            res.set_content(answer, "text/xml");
        });
        loopback.start();
    }
    ~LoginQueueTest() override { flash::external::ExternalInterface::setPage(nullptr); }

    std::shared_ptr<LoginQueue> make(std::u16string site = u"", std::u16string p = u"") {
        fields = flash::create<flash::net::URLVariables>();
        // The signs +, / and = have to be escaped in the form body; a later test looks for %2B,
        // %2F and %3D.
        fields->set(u"p", Value(u"cipher+/="));
        fields->set(u"site", Value(u"br"));
        auto q = flash::create<LoginQueue>(loopback.url16("/login"), fields, std::move(site), std::move(p));
        q->backCall = flash::makeFunction([this](std::span<const Value> a) {
            told.success = a[0].as<flash::xml::XML>()->attribute(u"message");
            return Value();
        });
        q->errorCall = flash::makeFunction([this](std::span<const Value> a) {
            // The span only views the arguments of this call, so they are copied for the checks
            // that follow it.
            told.reports.emplace_back(a.begin(), a.end());
            return Value();
        });
        return q;
    }
    // Here replies is the number of reports to wait for and hides the member of that name. A
    // success ends the wait whatever the count, and the result is false when maxMs runs out first.
    bool settle(size_t replies, double maxMs = 5000) {
        return player.runUntil([&] { return told.success || told.reports.size() >= replies; }, maxMs);
    }
    size_t sends() {
        std::lock_guard lock(mutex);
        return bodies.size();
    }

    flash::Player player;
    testsupport::LoopbackServer loopback;
    std::mutex mutex;
    std::vector<std::string> replies;  // the n-th login gets the n-th, the last stands for the rest
    std::vector<std::string> bodies;
    std::shared_ptr<flash::net::URLVariables> fields;
    Told told;
};

}  // namespace

TEST_F(LoginQueueTest, AReportsThreeFieldsAreWholeNumbersAndUnreadableOnesAreZero) {
    struct Case {
        std::u16string message;
        int32_t position, milliseconds, total;
    };
    // A field that is absent or no number gives 0, a fraction is cut, and a fourth field is
    // ignored. Blanks and hexadecimal are read, so " 7 |0x10|" gives 7, 16 and, for the empty last
    // field, 0.
    for (const auto& c : std::vector<Case>{{u"350|90000|900", 350, 90000, 900},
                                           {u"5|", 5, 0, 0},
                                           {u"abc|1|2", 0, 1, 2},
                                           {u"1.9|2.5|3", 1, 2, 3},
                                           {u"-4|-2|x", -4, -2, 0},
                                           {u"|", 0, 0, 0},
                                           {u"1|2|3|4", 1, 2, 3},
                                           {u" 7 |0x10|", 7, 16, 0}}) {
        const auto r = LoginQueue::parseReport(c.message);
        EXPECT_EQ(r.position, c.position) << flash::toUtf8(c.message);
        EXPECT_EQ(r.milliseconds, c.milliseconds) << flash::toUtf8(c.message);
        EXPECT_EQ(r.total, c.total) << flash::toUtf8(c.message);
    }
}

TEST_F(LoginQueueTest, TheDelayGrowsWithThePlaceAndTheWaitIsWholeMinutesPlusOne) {
    // Each step starts just above its round number: place 300 still waits 20000 ms, 301 already
    // 30000. Everything up to 100, negative places included, waits 5000.
    for (const auto& [position, delay] : std::vector<std::pair<int32_t, double>>{
             {350, 30000}, {301, 30000}, {300, 20000}, {201, 20000}, {200, 10000}, {101, 10000}, {100, 5000},
             {0, 5000}, {-5, 5000}})
        EXPECT_EQ(LoginQueue::delayFor(position), delay) << position;
    // The time is divided by 60000, cut and raised by one: 59999 gives 0 + 1 = 1 and 60000 gives 1
    // + 1 = 2. The value -2 is a marker and passes unchanged, while -1999 is an ordinary time and
    // gives 1.
    for (const auto& [ms, minutes] : std::vector<std::pair<int32_t, int32_t>>{
             {59999, 1}, {60000, 2}, {0, 1}, {119999, 2}, {120000, 3}, {90000, 2}, {-2, -2}, {-1999, 1}})
        EXPECT_EQ(LoginQueue::minutesFor(ms), minutes) << ms;
}

TEST_F(LoginQueueTest, TheVerdictOnEveryKindOfReply) {
    struct Case {
        std::string body;
        std::optional<std::u16string> success;
        std::optional<std::u16string> refusal;
        // Compared with the arguments from the second on: report[0] belongs to argument 1, since
        // argument 0 is the text.
        std::vector<double> report;  // kind, time, position, total
    };
    // A bar in the message makes the reply a queue report, even beside userId="9" and
    // value="true". Without a bar, a success needs a userId that reads as a number other than 0
    // and no value="false"; anything else, broken XML included, is a refusal with whatever message
    // could be read.
    const std::vector<Case> cases = {
        {R"(<r userId="123"/>)", u"", {}, {}},
        {R"(<r message="Login Max" userId="123" value="true"/>)", u"Login Max", {}, {}},
        {R"(<r message="m" userId="0" value="true"/>)", {}, u"m", {}},
        {R"(<r message="Login Failed" userId="123" value="false"/>)", {}, u"Login Failed", {}},
        {R"(<r userId="abc"/>)", {}, u"", {}},
        {"", {}, u"", {}},
        {"plain text", {}, u"", {}},
        {"<a/><b/>", {}, u"", {}},
        {R"(<r message="unclosed)", {}, u"", {}},
        {R"(<r message="5|"/>)", {}, {}, {1, 1, 5, 0}},
        {R"(<r message="350|90000|900" userId="9" value="true"/>)", {}, {}, {1, 2, 350, 900}},
        {R"(<r message="2|-2|40"/>)", {}, {}, {1, -2, 2, 40}},
    };
    for (const auto& c : cases) {
        // The count of bodies grows over the whole loop, but with one scripted reply min(n, 1) - 1
        // is 0 for every login.
        replies = {c.body};
        told = {};
        auto q = make();
        q->load();
        ASSERT_TRUE(settle(1)) << c.body;
        EXPECT_EQ(told.success, c.success) << c.body;
        if (c.refusal) {
            ASSERT_EQ(told.reports.size(), 1u) << c.body;
            ASSERT_EQ(told.reports[0].size(), 2u) << c.body;  // the text and the kind alone
            EXPECT_EQ(told.reports[0][0].toString(), *c.refusal) << c.body;
            EXPECT_EQ(told.reports[0][1].toInt32(), 0) << c.body;
        }
        if (!c.report.empty()) {
            ASSERT_EQ(told.reports.size(), 1u) << c.body;
            ASSERT_EQ(told.reports[0].size(), 5u) << c.body;
            for (size_t i = 0; i < 4; ++i) EXPECT_EQ(told.reports[0][i + 1].toNumber(), c.report[i]) << c.body << " " << i;
        }
        // After a report a repeat is still scheduled; closing keeps it from sending during the
        // next case.
        q->close();
    }
}

TEST_F(LoginQueueTest, ItSendsTheCallersFieldsWithAFreshRndUntilTheVerdict) {
    // Place 1 means a repeat after 5000 ms, so two reports put the success about 10000 ms in,
    // within the limit of 20000.
    replies = {R"(<r message="1|1000|3"/>)", R"(<r message="1|1000|3"/>)", R"(<r userId="5" message="ok"/>)"};
    auto q = make();
    q->load();
    ASSERT_TRUE(player.runUntil([&] { return told.success.has_value(); }, 20000));
    ASSERT_EQ(sends(), 3u);
    std::set<std::string> rnds;
    for (const auto& body : bodies) {
        flash::net::URLVariables sent(flash::fromUtf8(body));
        EXPECT_EQ(body.rfind("p=cipher%2B%2F%3D&site=br&rnd=", 0), 0u) << body;  // the caller's, then rnd
        rnds.insert(flash::toUtf8(sent.findDynamic(u"rnd")->toString()));
    }
    // The set drops duplicates, so three entries prove three different values.
    EXPECT_EQ(rnds.size(), 3u);
    // The caller's set holds the last send's rnd; after the success the queue holds no callbacks.
    EXPECT_TRUE(fields->findDynamic(u"rnd"));
    EXPECT_EQ(q->backCall, nullptr);
    EXPECT_EQ(q->errorCall, nullptr);
    // One minute is twice the longest delay of 30000 ms, so a repeat left over after the success
    // would show as a fourth send.
    player.advance(60000);
    EXPECT_EQ(sends(), 3u);
    EXPECT_EQ(told.reports.size(), 2u);
}

TEST_F(LoginQueueTest, ARepeatGoesOutExactlyAtItsDelayAndCloseCancelsIt) {
    replies = {R"(<r message="150|1000|3"/>)"};
    auto q = make();
    q->load();
    ASSERT_TRUE(settle(1));
    // Place 150 waits 10000 ms. The clock stops 50 ms short of that, and the idle rounds give a
    // request sent too early the chance to reach the server and be counted.
    player.advance(10000 - 50);
    for (int i = 0; i < 5; ++i) player.runIdle(10);
    EXPECT_EQ(sends(), 1u);
    ASSERT_TRUE(player.runUntil([&] { return sends() == 2; }, 1000));
    ASSERT_TRUE(settle(2));
    q->close();
    player.advance(30000);
    for (int i = 0; i < 5; ++i) player.runIdle(10);
    EXPECT_EQ(sends(), 2u);
}

TEST_F(LoginQueueTest, ThePageHearsCheckLoginAfterEveryReplyWhenTheQueueHasASite) {
    auto page = std::make_shared<flash::external::RecordingPage>();
    flash::external::ExternalInterface::setPage(page);
    replies = {R"(<r message="1|1000|3"/>)", R"(<r userId="5" message="Login Succeed"/>)"};
    auto q = make(u"vornig01", u"PPP");
    q->load();
    ASSERT_TRUE(player.runUntil([&] { return told.success.has_value(); }, 20000));
    ASSERT_EQ(page->calls().size(), 2u);
    EXPECT_EQ(page->calls()[0].function, u"CheckLogin");
    // The page gets the site, the second constructor argument and the reply's message as it came,
    // bars included.
    EXPECT_EQ(page->calls()[0].args, (std::vector<std::u16string>{u"vornig01", u"PPP", u"1|1000|3"}));
    EXPECT_EQ(page->calls()[1].args, (std::vector<std::u16string>{u"vornig01", u"PPP", u"Login Succeed"}));

    page->clear();
    told = {};
    // The page stays attached, so its silence comes from the queue having no site. Two logins were
    // already counted, so this one takes min(3, 2) - 1 = 1, the success, at once.
    auto plain = make();
    plain->load();
    ASSERT_TRUE(player.runUntil([&] { return told.success.has_value(); }, 20000));
    EXPECT_TRUE(page->calls().empty());
}
