#include "host/HostLog.h"

#include <gtest/gtest.h>

#include "flash/core/NumberText.h"

namespace host {

TEST(HostLog, KeepsTheLast300Lines) {
    HostLog log([] { return HostLog::TimeOfDay{23, 59, 59}; });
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

}  // namespace host
