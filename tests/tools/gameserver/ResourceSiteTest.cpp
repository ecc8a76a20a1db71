/*
 * Publishes files on a running server, fetches them over real HTTP and then reads the request log
 * to see what arrived. Published content is reachable under its plain path and under a name
 * holding its md5, and publishing again replaces what both are matched against. A second case
 * checks the four length bytes put before template files.
 */
#include "gameserver/ResourceSite.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include "gameserver/GameServer.h"
#include "gameserver/RequestLog.h"

using gameserver::GameServer;
using gameserver::ResourceSite;
using gameserver::ServerConfig;

TEST(ResourceSite, ServesPlainAndVersionNamedAddressesAndRefusesOldVersions) {
    GameServer server{ServerConfig{}};
    server.start();
    const std::string md5 = server.resources().publish("/br/s1/ui/pt/xml/xml.png", "pack one");
    EXPECT_EQ(md5, ResourceSite::md5Of("pack one"));
    EXPECT_EQ(ResourceSite::versionedPath("/a/b/c.png", "m"), "/a/b/c_m.png");
    // With no extension to put the version before, it goes in front of the whole path, even before
    // the leading slash.
    EXPECT_EQ(ResourceSite::versionedPath("/a/b/c", "m"), "_m/a/b/c");

    httplib::Client client("127.0.0.1", server.port());
    auto plain = client.Get("/br/s1/ui/pt/xml/xml.png?rnd=0.5");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->body, "pack one");
    auto versioned = client.Get("/br/s1/ui/pt/xml/xml_" + md5 + ".png");
    ASSERT_TRUE(versioned);
    EXPECT_EQ(versioned->body, "pack one");

    server.resources().publish("/br/s1/ui/pt/xml/xml.png", "pack two");
    // The md5 in the name is now that of replaced content, so the address is gone and does not
    // fall back to the new file.
    auto old = client.Get("/br/s1/ui/pt/xml/xml_" + md5 + ".png");
    ASSERT_TRUE(old);
    EXPECT_EQ(old->status, 404);
    auto post = client.Post("/br/s1/ui/pt/xml/xml.png", "a=1", "application/x-www-form-urlencoded");
    ASSERT_TRUE(post);
    EXPECT_EQ(post->status, 404);

    const auto log = server.requests().of("/br/s1/ui/pt/xml/xml.png");
    // The log is looked up by path without the query. The two versioned requests went to other
    // paths and are not counted, while the refused POST is.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].method, "GET");
    EXPECT_EQ(log[0].query, "rnd=0.5");
    EXPECT_EQ(log[1].method, "POST");
    EXPECT_EQ(log[1].body, "a=1");
}

TEST(ResourceSite, ATemplateFileCarriesItsLengthInFront) {
    GameServer server{ServerConfig{}};
    server.start();
    server.resources().publishWithLength("/br/t/tempinfos.xml", "<x/>");
    // The explicit length replaces the real one: 70000 is 0x00011170, sent high byte first as 00
    // 01 11 70.
    server.resources().publishWithLength("/br/t/wrong.xml", "<x/>", 70000);
    httplib::Client client("127.0.0.1", server.port());
    auto right = client.Get("/br/t/tempinfos.xml");
    ASSERT_TRUE(right);
    // The size is given because the text starts with zero bytes, at which a plain literal would
    // end.
    EXPECT_EQ(right->body, std::string("\0\0\0\4<x/>", 8));
    auto wrong = client.Get("/br/t/wrong.xml");
    ASSERT_TRUE(wrong);
    EXPECT_EQ(wrong->body.substr(0, 4), std::string("\0\1\x11\x70", 4));
}
