/*
 * Checks how a context links a movie to a native extension: creation by name, direct calls, and
 * status events that arrive later. The fixture registers a factory that builds a FakeLogin, and
 * each context created under that name goes through it. Calls run at once in the fake, while the
 * status events it sends wait until the player advances. Registration is global, so the fixture
 * takes it back when a test ends.
 */
#include <gtest/gtest.h>

#include "flash/core/ClassInfo.h"
#include "flash/core/Error.h"
#include "flash/core/NativeLibrary.h"
#include "flash/core/Player.h"
#include "flash/events/StatusEvent.h"
#include "flash/external/ExtensionContext.h"

using flash::Value;
using flash::external::ExtensionContext;
using flash::external::NativeExtension;

namespace {

// A login extension as a test would fake it: answers calls and reports back by status events.
struct FakeLogin : NativeExtension {
    // Weak, because the fake is handed to the context by the factory; a strong pointer back could
    // keep both alive for good.
    std::weak_ptr<ExtensionContext> context;
    std::vector<std::u16string> calls;
    bool disposed = false;

    // Logs the name and the arguments joined by spaces before acting, so a call that throws is
    // logged too. "start" queues two status events and then returns true, "broken" throws, and
    // other names return undefined.
    Value call(std::u16string_view function, std::span<const Value> args) override {
        std::u16string line(function);
        for (const Value& a : args) line += u" " + a.toString();
        calls.push_back(line);
        if (function == u"start") {
            if (auto c = context.lock()) {
                c->dispatchStatusEventAsync(u"res", u"opening");
                c->dispatchStatusEventAsync(u"game", u"http://host/game/index.html?user=u");
            }
            return Value(true);
        }
        if (function == u"broken") throw flash::Error(u"native failure");
        return Value();
    }
    void dispose() override { disposed = true; }
};

class ExtensionContextTest : public ::testing::Test {
protected:
    ExtensionContextTest() {
        // The factory captures the fixture by pointer, so it must be unregistered before the
        // fixture goes. It also keeps the fake and the type it was given, for the tests to
        // inspect.
        ExtensionContext::registerExtension(u"br.vandrel.air.login", [this](const std::shared_ptr<ExtensionContext>& c, const std::u16string& type) {
            contextType = type;
            fake = std::make_shared<FakeLogin>();
            fake->context = c;
            return fake;
        });
    }
    ~ExtensionContextTest() override { ExtensionContext::unregisterExtension(u"br.vandrel.air.login"); }

    flash::Player player;
    std::shared_ptr<FakeLogin> fake;
    // Starts as a word no test passes, so that an empty type later proves the factory ran and
    // received it.
    std::u16string contextType = u"unset";
};

}  // namespace

TEST_F(ExtensionContextTest, NoContextWithoutARegisteredExtension) {
    EXPECT_EQ(ExtensionContext::createExtensionContext(u"br.other.extension"), nullptr);
    // A factory may refuse by returning null, and the caller then gets no context, just as for an
    // unknown name.
    ExtensionContext::registerExtension(u"refuses", [](const auto&, const auto&) { return nullptr; });
    EXPECT_EQ(ExtensionContext::createExtensionContext(u"refuses"), nullptr);
    ExtensionContext::unregisterExtension(u"refuses");
    EXPECT_EQ(ExtensionContext::createExtensionContext(u"refuses"), nullptr);
    // By name, as a movie would ask.
    auto cls = flash::NativeLibrary::named(flash::NativeLibrary::RUNTIME).find(u"flash.external.ExtensionContext");
    ASSERT_TRUE(cls);
    // A movie passes null for the context type, and the answer it gets must be null and not
    // undefined.
    const Value args[] = {Value(u"br.other.extension"), Value(flash::null)};
    EXPECT_TRUE(cls->callProperty(u"createExtensionContext", args).isNull());
}

TEST_F(ExtensionContextTest, CallsAreSynchronousAndStatusEventsComeLater) {
    auto context = ExtensionContext::createExtensionContext(u"br.vandrel.air.login");
    ASSERT_TRUE(context);
    EXPECT_EQ(contextType, u"");
    std::vector<std::u16string> statuses;
    context->addEventListener(flash::events::StatusEvent::STATUS, [&](flash::events::Event& e) {
        auto& s = static_cast<flash::events::StatusEvent&>(e);
        statuses.push_back(s.code() + u"=" + s.level());
    });
    const Value start[] = {Value(u"https://login.example/")};
    EXPECT_TRUE(context->call(u"start", start).toBoolean());
    // The fake has already sent both events inside call(), but listeners hear nothing until the
    // player advances. One millisecond is enough, and the order of sending is kept.
    EXPECT_TRUE(statuses.empty());
    player.advance(1);
    EXPECT_EQ(statuses, (std::vector<std::u16string>{u"res=opening", u"game=http://host/game/index.html?user=u"}));

    const Value menu[] = {Value(u"Menu"), Value(u"a\nb"), Value(3)};
    context->call(u"showMenu", menu);
    EXPECT_EQ(fake->calls.back(), u"showMenu Menu a\nb 3");
    // An error raised in the extension passes through call() to the caller.
    EXPECT_THROW(context->call(u"broken"), flash::Error);

    // By name: call(name, ...args).
    const Value byName[] = {Value(u"keepAlive"), Value(true)};
    context->callProperty(u"call", byName);
    EXPECT_EQ(fake->calls.back(), u"keepAlive true");
}

TEST_F(ExtensionContextTest, DisposeEndsCallsAndDropsPendingStatus) {
    auto context = ExtensionContext::createExtensionContext(u"br.vandrel.air.login");
    int statuses = 0;
    context->addEventListener(flash::events::StatusEvent::STATUS, [&](flash::events::Event&) { ++statuses; });
    context->call(u"start");
    // Both status events from "start" are still pending here, and disposing drops them. A later
    // call throws instead of getting to the extension.
    context->dispose();
    EXPECT_TRUE(fake->disposed);
    player.advance(1);
    EXPECT_EQ(statuses, 0);
    EXPECT_THROW(context->call(u"start"), flash::IllegalOperationError);
}
