/*
 * Checks the log's three duties: keeping a bounded list of stamped lines, joining them for
 * display, and cutting query values out of addresses before a line is stored. The clock is passed
 * in as a function, so the stamps are fixed.
 */
#include "host/HostLog.h"

#include <gtest/gtest.h>

#include "flash/core/NumberText.h"

#include <vector>

namespace host {

TEST(HostLog, KeepsTheLast300Lines) {
    HostLog log([] { return HostLog::TimeOfDay{23, 59, 59}; });
    // One line more than fits, so m1 drops out and m2 becomes the oldest.
    for (int i = 1; i <= 301; ++i) log.add(u"m" + flash::intToString(i));
    ASSERT_EQ(log.lines().size(), 300u);
    EXPECT_EQ(log.lines().front(), u"23:59:59 m2");
    EXPECT_EQ(log.lines().back(), u"23:59:59 m301");
}

TEST(HostLog, StampsTwoDigitsJoinedByColons) {
    EXPECT_EQ(HostLog::stamp({9, 5, 3}, u"olá"), u"09:05:03 olá");
    EXPECT_EQ(HostLog::stamp({0, 0, 0}, u""), u"00:00:00 ");
}

TEST(HostLog, JoinsOldestFirst) {
    HostLog log([] { return HostLog::TimeOfDay{12, 0, 1}; });
    EXPECT_EQ(log.joined(), u"");
    log.add(u"a");
    log.add(u"b");
    EXPECT_EQ(log.joined(), u"12:00:01 a\n12:00:01 b");
}

TEST(HostLog, AddressesLoseTheirQueryValuesWhoeverLogsThem) {
    struct Case { std::u16string message, line; };
    // Parameter names stay and their values go; a piece without "=" is dropped whole, and so is
    // everything after "#". The scheme is matched in either case, while ftp addresses and question
    // marks in plain text are left alone.
    const std::vector<Case> cases = {
        {u"Error #2032: Stream Error. URL: http://h:81/s1/Loading.swf?user=u1&key=K3Y&rnd=5",
         u"Error #2032: Stream Error. URL: http://h:81/s1/Loading.swf?user=&key=&rnd="},
        {u"abrindo HTTPS://Login.example/?key=K3Y#token=T0K e depois http://b/x?k=K3Y.",
         u"abrindo HTTPS://Login.example/?key= e depois http://b/x?k="},
        {u"url=\"https://h/a?key=K3Y\" <http://h/b?x=1&K3Y>", u"url=\"https://h/a?key=\" <http://h/b?x=>"},
        {u"http://h/page#K3Y and http://h/plain", u"http://h/page and http://h/plain"},
        {u"sem endereço? key=K3Y fica como está", u"sem endereço? key=K3Y fica como está"},
        {u"ftp://h/a?key=K3Y", u"ftp://h/a?key=K3Y"},
        {u"http://", u"http://"},
    };
    HostLog log([] { return HostLog::TimeOfDay{1, 2, 3}; });
    for (const auto& c : cases) {
        log.add(c.message);
        EXPECT_EQ(log.lines().back(), u"01:02:03 " + c.line);
    }
}

}  // namespace host
