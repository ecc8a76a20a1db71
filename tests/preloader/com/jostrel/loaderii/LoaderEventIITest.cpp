/*
 * Sends one loader event through a dispatcher twice, then builds the same class by name. The
 * listener copies the request and value into locals, which are compared after the sends; the
 * second half reads the same members as properties.
 */
#include <gtest/gtest.h>

#include "com/jostrel/loaderii/LoaderEventII.h"
#include "flash/events/EventDispatcher.h"
#include "preloader/com/jostrel/PreloaderDomain.h"

using com::jostrel::loader::data::LoaderInfo;
using com::jostrel::loaderii::LoaderEventII;
using flash::Value;

TEST(LoaderEventII, CarriesTheRequestAndItsValueThroughADispatchAndByName) {
    auto info = flash::create<LoaderInfo>();
    auto dispatcher = flash::create<flash::events::EventDispatcher>();
    Value seen;
    std::shared_ptr<LoaderInfo> seenInfo;
    dispatcher->addEventListener(LoaderEventII::COMPLETE, [&](flash::events::Event& e) {
        // A reference cast throws std::bad_cast on a plain Event, so a clone that lost its type
        // would fail here.
        auto& event = dynamic_cast<LoaderEventII&>(e);
        seen = event.data();
        seenInfo = event.info();
        EXPECT_FALSE(event.bubbles());
        EXPECT_FALSE(event.cancelable());
    });
    LoaderEventII event(LoaderEventII::COMPLETE, info, Value(u"content"));
    dispatcher->dispatchEvent(event);
    dispatcher->dispatchEvent(event);  // sent again: a clone with the same request and value
    EXPECT_EQ(seen, Value(u"content"));
    EXPECT_EQ(seenInfo, info);

    auto cls = testing_preloader::preloaderDomain()->getDefinition(u"com.jostrel.loaderii.LoaderEventII");
    EXPECT_EQ(cls->getProperty(u"LOAD_ERROR"), Value(u"loadError"));
    // The data argument is left out, and an omitted value reads back as undefined, not null.
    const Value args[] = {Value(u"progress"), Value(info)};
    auto made = cls->construct(args);
    EXPECT_EQ(made->getProperty(u"type"), Value(u"progress"));
    EXPECT_EQ(made->getProperty(u"info").toObject(), info);
    EXPECT_TRUE(made->getProperty(u"data").isUndefined());
}
