/*
 * Checks that a component event hands back the very set of changed properties it was given, or
 * null without one, and that its class can be found by name in a domain.
 */
#include <gtest/gtest.h>

#include "com/jostrel/events/ComponentEvent.h"
#include "preloader/com/jostrel/PreloaderDomain.h"

using com::jostrel::events::ComponentEvent;
using flash::Value;

using testing_preloader::preloaderDomain;

TEST(ComponentEvent, HandsOverTheSetItWasGivenOrNone) {
    ComponentEvent conflict(ComponentEvent::GROUP_CONFLICT);
    EXPECT_EQ(conflict.changedProperties(), nullptr);

    auto keys = flash::newObject({{u"width", Value(true)}});
    ComponentEvent changed(ComponentEvent::PROPERTIES_CHANGED, keys);
    EXPECT_EQ(changed.changedProperties(), keys);
    auto copy = std::dynamic_pointer_cast<ComponentEvent>(changed.clone());
    ASSERT_TRUE(copy);
    // Comparing shared pointers compares identity: the clone shares the set with the original, so
    // a change made through one event shows in the other.
    EXPECT_EQ(copy->changedProperties(), keys);
    EXPECT_EQ(copy->type(), u"propertiesChanged");

    auto cls = preloaderDomain()->getDefinition(u"com.jostrel.events.ComponentEvent");
    EXPECT_EQ(cls->getProperty(u"FRAME_MOVE_COMPLETE").toString(), u"FRAME_MOVE_COMPLETE");
}
