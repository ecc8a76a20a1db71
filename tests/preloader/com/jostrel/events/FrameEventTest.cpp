/*
 * Checks the response event's code, flag and fixed type, both when built directly and when built
 * by class name through a domain.
 */
#include <gtest/gtest.h>

#include "com/jostrel/events/FrameEvent.h"
#include "flash/core/Error.h"
#include "preloader/com/jostrel/PreloaderDomain.h"

using com::jostrel::events::FrameEvent;
using flash::Value;

using testing_preloader::preloaderDomain;

TEST(FrameEvent, CarriesItsCodeAndFlagAsAResponseThatNeitherBubblesNorCancels) {
    FrameEvent enter(FrameEvent::ENTER_CLICK);
    EXPECT_EQ(enter.responseCode, 2);
    // The flag was not passed, so this is its default, true.
    EXPECT_TRUE(enter.obj);
    EXPECT_EQ(enter.type(), u"response");
    EXPECT_FALSE(enter.bubbles());
    EXPECT_FALSE(enter.cancelable());

    // The game client builds it by name with exactly its two arguments.
    auto cls = preloaderDomain()->getDefinition(u"com.jostrel.events.FrameEvent");
    // The type is not among the arguments; code and flag are enough, and 4 is the cancel code.
    const Value args[] = {Value(4), Value(false)};
    auto made = cls->construct(args);
    EXPECT_EQ(made->getProperty(u"responseCode").toInt32(), FrameEvent::CANCEL_CLICK);
    EXPECT_FALSE(made->getProperty(u"obj").toBoolean());
    EXPECT_EQ(cls->getProperty(u"RESPONSE").toString(), u"response");
    // A surplus argument is refused with an error, not ignored, so callers by name must match the
    // count.
    const Value three[] = {Value(1), Value(true), Value(0)};
    EXPECT_THROW(cls->construct(three), flash::ArgumentError);
}
