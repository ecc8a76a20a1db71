/*
 * Checks the link between a movie and its surrounding page, with a RecordingPage in the page's
 * place. The page is process-wide state set by setPage(), and both calls and callbacks depend on
 * it. Calls go from the movie to the page and may return an answer, while callbacks registered by
 * the movie are invoked from the page's side.
 */
#include <gtest/gtest.h>

#include "flash/core/Error.h"
#include "flash/core/Function.h"
#include "flash/external/ExternalInterface.h"
#include "flash/external/RecordingPage.h"

using flash::Value;
using flash::external::ExternalInterface;
using flash::external::RecordingPage;

namespace {
// Takes the page away on every way out of the test, including the early return of a failed ASSERT,
// so later tests start without one.
struct PageGuard {
    ~PageGuard() { ExternalInterface::setPage(nullptr); }
};
}  // namespace

TEST(ExternalInterface, WithoutAPageNothingIsAvailable) {
    // Set explicitly, so the test does not depend on what ran before it.
    ExternalInterface::setPage(nullptr);
    EXPECT_FALSE(ExternalInterface::available());
    try {
        ExternalInterface::call(u"setSelfAdapting");
        FAIL();
    } catch (const flash::Error& e) {
        EXPECT_EQ(e.errorID(), 2067);
    }
    EXPECT_THROW(ExternalInterface::addCallback(u"SetSoundOff", flash::makeFunction([](auto) { return Value(); })), flash::Error);
    // Calling and registering throw without a page, but invoking a callback quietly gives
    // undefined.
    EXPECT_TRUE(ExternalInterface::invokeCallback(u"SetSoundOff").isUndefined());
}

TEST(ExternalInterface, APageReceivesCallsAsDataAndCallsBack) {
    PageGuard guard;
    auto page = std::make_shared<RecordingPage>();
    ExternalInterface::setPage(page);
    EXPECT_TRUE(ExternalInterface::available());

    int desktop = 0;
    ExternalInterface::addCallback(u"SetIsDesktop", flash::makeFunction([&](auto) {
        desktop = 1;
        return Value();
    }));
    // The page may answer through a callback while its function still runs.
    page->answer(u"IsDesktop", [&](std::span<const Value>) { return page->callBack(u"SetIsDesktop"); });
    page->answer(u"getUA", [](std::span<const Value>) { return Value(u"Agent/1.0"); });
    ExternalInterface::call(u"IsDesktop");
    EXPECT_EQ(desktop, 1);
    EXPECT_EQ(ExternalInterface::call(u"getUA").toString(), u"Agent/1.0");

    // An address with quotes and braces reaches the page unchanged, as data.
    const std::u16string address = u"http://x/?a=\"1\"&b={'c'}\\";
    const Value args[] = {Value(address)};
    ExternalInterface::call(u"function(a){top.location.href=a;}", args);
    // The three calls are IsDesktop, getUA and the function text; the callback into the movie is
    // not counted. ASSERT is used because the next check reads index 2.
    ASSERT_EQ(page->calls().size(), 3u);
    EXPECT_EQ(page->calls()[2].args, (std::vector<std::u16string>{address}));
    EXPECT_EQ(page->functions()[0], u"IsDesktop");

    // A second callback of one name replaces the first; a new page starts without callbacks.
    ExternalInterface::addCallback(u"SetIsDesktop", flash::makeFunction([&](auto) {
        desktop = 2;
        return Value();
    }));
    page->callBack(u"SetIsDesktop");
    EXPECT_EQ(desktop, 2);
    ExternalInterface::setPage(std::make_shared<RecordingPage>());
    // Callbacks belong to the page they were registered with, so the name is unknown on the new
    // one and the value stays at 2.
    EXPECT_TRUE(ExternalInterface::invokeCallback(u"SetIsDesktop").isUndefined());
    EXPECT_EQ(desktop, 2);
}
