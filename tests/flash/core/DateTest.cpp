/*
 * Checks dates built from local components against absolute time values, and the components and
 * texts read back from them. Local time depends on the process's TZ variable, so each test first
 * creates an InZone, which sets the zone and puts the old one back when the test ends. Expected
 * values hold only under that zone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>

#include "flash/core/Date.h"
#include "flash/system/ApplicationDomain.h"

using flash::Date;

namespace {
// Runs the test body in a fixed time zone given as a POSIX rule (no zone database needed).
class InZone {
public:
    explicit InZone(const char* tz) {
        // The old value is copied because setenv may invalidate the pointer getenv returned. The
        // flag keeps an unset TZ apart from an empty one.
        if (const char* old = std::getenv("TZ")) old_ = old, hadOld_ = true;
        setenv("TZ", tz, 1);
        // Makes the C library take up the new TZ; the destructor needs the same call after
        // restoring.
        tzset();
    }
    ~InZone() {
        if (hadOld_) setenv("TZ", old_.c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }

private:
    std::string old_;
    bool hadOld_ = false;
};
}  // namespace

TEST(Date, LocalComponentsRoundTripInAZoneWithSummerTime) {
    // POSIX offsets count westwards, so CET-1 is one hour ahead of UTC. Summer time runs from the
    // last Sunday of March to the last Sunday of October, ending at 03:00.
    InZone zone("CET-1CEST,M3.5.0,M10.5.0/3");
    struct Case {
        double y, mo, d, h, mi, s, ms;
        double utc;  // expected time value
    };
    // Months count from 0, so 11 is December. In the last row 01:00 local at UTC+1 is midnight
    // UTC, which gives time value 0.
    for (const auto& c : std::vector<Case>{{2023, 11, 27, 12, 34, 56, 789, 1703676896789.0},  // winter, UTC+1
                                           {2023, 6, 1, 0, 0, 0, 0, 1688162400000.0},         // summer, UTC+2
                                           {1970, 0, 1, 1, 0, 0, 0, 0}}) {
        const Date d(c.y, c.mo, c.d, c.h, c.mi, c.s, c.ms);
        EXPECT_EQ(d.time(), c.utc);
        EXPECT_EQ(d.fullYear(), c.y);
        EXPECT_EQ(d.month(), c.mo);
        EXPECT_EQ(d.date(), c.d);
        EXPECT_EQ(d.hours(), c.h);
        EXPECT_EQ(d.minutes(), c.mi);
        EXPECT_EQ(d.seconds(), c.s);
        EXPECT_EQ(d.milliseconds(), c.ms);
    }
    EXPECT_EQ(Date(2023, 11, 27, 12, 34, 56).toString(), u"Wed Dec 27 12:34:56 GMT+0100 2023");
    EXPECT_EQ(Date(2023, 6, 1).toString(), u"Sat Jul 1 00:00:00 GMT+0200 2023");
    // The offset is UTC minus local time in minutes, so it is negative east of Greenwich.
    EXPECT_EQ(Date(2023, 6, 1).timezoneOffset(), -120);
}

TEST(Date, ComponentsCarryOverAndShortYearsMeanThe1900s) {
    InZone zone("BRT3");
    // Minute 61 leaves 1 and makes the hour 26, which leaves 2 and moves February 1 on to February
    // 2.
    const Date carry(2023, 12, 32, 25, 61);  // month 12 -> next January, day 32 -> February 1
    EXPECT_EQ(carry.fullYear(), 2024);
    EXPECT_EQ(carry.month(), 1);
    EXPECT_EQ(carry.date(), 2);
    EXPECT_EQ(carry.hours(), 2);
    EXPECT_EQ(carry.minutes(), 1);
    const Date back(2024, -1, 0);  // December 2023, day 0 -> November 30
    EXPECT_EQ(back.fullYear(), 2023);
    EXPECT_EQ(back.month(), 10);
    EXPECT_EQ(back.date(), 30);
    EXPECT_EQ(Date(99, 0).fullYear(), 1999);
    EXPECT_EQ(Date(1e20).toString(), u"Invalid Date");
    EXPECT_TRUE(std::isnan(Date(std::nan("")).hours()));
    EXPECT_TRUE(std::isnan(Date(2020, std::nan(""), 1).time()));
    // Time value 0 is midnight UTC; three hours west it is still the evening before, in 1969.
    EXPECT_EQ(Date(0.0).toString(), u"Wed Dec 31 21:00:00 GMT-0300 1969");
}

TEST(Date, ConstructsByClassAndCopiesSecondsWithoutMilliseconds) {
    InZone zone("UTC0");
    auto cls = flash::system::ApplicationDomain::systemDomain()->getDefinition(u"Date");
    const flash::Value parts[] = {flash::Value(2024), flash::Value(1), flash::Value(29), flash::Value(23),
                                  flash::Value(59), flash::Value(58), flash::Value(999)};
    auto d = std::dynamic_pointer_cast<Date>(cls->construct(parts));
    // Stops the test here if the cast failed, since the lines below dereference d.
    ASSERT_TRUE(d);
    EXPECT_EQ(d->getProperty(u"date").toNumber(), 29);
    EXPECT_EQ(d->valueOf().toNumber(), d->time());
    // The framework's date copy: local year..seconds into a new date, milliseconds dropped.
    const Date copy(d->fullYear(), d->month(), d->date(), d->hours(), d->minutes(), d->seconds());
    EXPECT_EQ(copy.time(), d->time() - 999);
    const double before = Date::now();
    EXPECT_LE(std::fabs(Date().time() - before), 1000);
}
