/*
 * Checks how name and value pairs become query text and back: one test sets pairs and compares
 * toString(), the other parses text through the constructor and reads each name, then writes and
 * parses again.
 */
#include <gtest/gtest.h>

#include "flash/core/Error.h"
#include "flash/net/URLVariables.h"

using flash::net::URLVariables;

TEST(URLVariables, EncodesInTheOrderNamesWereFirstSet) {
    auto v = flash::create<URLVariables>();
    v->set(u"username", flash::Value(u"ação"));
    v->set(u"site", flash::Value(u"br"));
    v->set(u"rnd", flash::Value(0.25));
    v->set(u"p", flash::Value(u"a+b/c=d&e f~"));
    v->set(u"site", flash::Value(u"tr"));  // keeps its place
    EXPECT_EQ(v->toString(), u"username=a%C3%A7%C3%A3o&site=tr&rnd=0.25&p=a%2Bb%2Fc%3Dd%26e%20f~");
    EXPECT_EQ(flash::create<URLVariables>()->toString(), u"");
}

TEST(URLVariables, DecodesQueryTexts) {
    // The second a replaces the first, the empty piece between the two ampersands is passed over,
    // and only the first equals sign splits f from a=b.
    auto v = flash::create<URLVariables>(u"a=1&b=x%20y+z&&c=&d=%E2%82%AC&e=%zz%4&a=2&f=a=b");
    EXPECT_EQ(v->getProperty(u"a").toString(), u"2");
    EXPECT_EQ(v->getProperty(u"b").toString(), u"x y z");
    EXPECT_EQ(v->getProperty(u"c").toString(), u"");
    EXPECT_EQ(v->getProperty(u"d").toString(), u"€");
    EXPECT_EQ(v->getProperty(u"e").toString(), u"%zz%4");  // malformed escapes stay
    EXPECT_EQ(v->getProperty(u"f").toString(), u"a=b");
    // Round trip.
    auto back = flash::create<URLVariables>(v->toString());
    EXPECT_EQ(back->toString(), v->toString());
    try {
        // A piece with no equals sign raises 2101.
        flash::create<URLVariables>(u"a=1&novalue");
        FAIL();
    } catch (const flash::Error& e) {
        EXPECT_EQ(e.errorID(), 2101);
    }
}
