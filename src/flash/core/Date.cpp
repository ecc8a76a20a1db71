/*
 * Keeps a date as one number, time_, in milliseconds since 1970 UTC, with NaN for an invalid date.
 * Values from outside go through timeClip before they are stored. The constructor from components
 * builds a local time and subtracts the zone offset; the getters go the other way and break time_
 * down through local() on each call. Both directions use the system's time zone rules.
 */
#include "flash/core/Date.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>

#include "flash/core/Registration.h"
#include "flash/core/Utf8.h"

namespace flash {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kMsPerDay = 86400000.0;
constexpr double kMaxTime = 8.64e15;  // the runtime's range of dates, +-100 million days

// Days from 1970-01-01 to the first of the month (proleptic Gregorian), month 1..12.
double daysFromCivil(double y, double m) {
    // January and February count as the end of the previous year, which puts the leap day last.
    y -= m <= 2;
    // Works in eras of 400 years, or 146097 days; floor keeps this right for negative years.
    const double era = std::floor(y / 400);
    const double yoe = y - era * 400;
    // March becomes 0 and February 11. The next line gives the days before that month, such as 31
    // for April.
    const double mp = std::fmod(m + 9, 12);
    const double doy = std::floor((153 * mp + 2) / 5);
    const double doe = yoe * 365 + std::floor(yoe / 4) - std::floor(yoe / 100) + doy;
    // Shifts the zero point from 0000-03-01 to 1970-01-01. For January 1970, y is 1969, era 4 and
    // doe 135080; 584388 + 135080 - 719468 is 0.
    return era * 146097 + doe - 719468;
}

// MakeDay and MakeTime of the runtime: whole components, months carried into years.
double makeLocalTime(double year, double month, double date, double h, double min, double s, double ms) {
    for (double v : {year, month, date, h, min, s, ms})
        if (!std::isfinite(v)) return kNaN;
    year = std::trunc(year), month = std::trunc(month);
    // Months count from 0 here: month 14 of 2023 becomes March 2024, and month -1 becomes December
    // of the year before.
    const double y = year + std::floor(month / 12);
    const double m = month - std::floor(month / 12) * 12;
    // The date is added as plain days, so 0 means the last day of the previous month.
    const double days = daysFromCivil(y, m + 1) + std::trunc(date) - 1;
    return days * kMsPerDay + std::trunc(h) * 3600000.0 + std::trunc(min) * 60000.0 + std::trunc(s) * 1000.0 +
           std::trunc(ms);
}

// Offset of local time from UTC in ms at UTC time t, by the system's time zone rules.
double offsetAt(double t) {
    const auto secs = static_cast<std::time_t>(std::floor(t / 1000));
    std::tm tm{};
    if (!localtime_r(&secs, &tm)) return 0;
    return static_cast<double>(tm.tm_gmtoff) * 1000.0;
}

}  // namespace

double Date::timeClip(double t) {
    // Both limits themselves are valid; anything beyond them becomes NaN.
    if (!std::isfinite(t) || std::fabs(t) > kMaxTime) return kNaN;
    return std::trunc(t) + 0.0;  // + 0.0 turns -0 into 0
}

// Adds to tm the milliseconds and the zone offset in whole minutes, positive east of UTC.
struct Date::Local {
    std::tm tm{};
    double ms = 0;
    long offsetMinutes = 0;
};

Date::Date() : time_(now()) {}

Date::Date(double time) : time_(timeClip(time)) {}

Date::Date(double year, double month, double date, double hours, double minutes, double seconds,
           double milliseconds) {
    // Years 0 to 99 mean 1900 to 1999, so 95 is 1995 while 100 stays 100. Non-finite years pass on
    // and make the date invalid.
    if (std::isfinite(year) && std::trunc(year) >= 0 && std::trunc(year) <= 99) year = 1900 + std::trunc(year);
    // Computed as if the components were UTC. At UTC+2, 12:00 then becomes 10:00 UTC once the
    // offset is subtracted.
    const double localTime = makeLocalTime(year, month, date, hours, minutes, seconds, milliseconds);
    // Local to UTC: the offset is that of the UTC time it names (two steps settle DST edges).
    const double guess = localTime - offsetAt(localTime);
    time_ = timeClip(localTime - offsetAt(guess));
}

double Date::now() {
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    return static_cast<double>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

void Date::setTime(double time) {
    time_ = timeClip(time);
}

bool Date::isValid() const {
    return !std::isnan(time_);
}

Date::Local Date::local() const {
    Local l;
    // floor keeps the milliseconds in 0..999 before 1970 too: a time of -1 gives second -1 and 999
    // ms. Callers check isValid() first, as NaN has no time_t value.
    const double secs = std::floor(time_ / 1000);
    l.ms = time_ - secs * 1000;
    const auto t = static_cast<std::time_t>(secs);
    localtime_r(&t, &l.tm);
    l.offsetMinutes = l.tm.tm_gmtoff / 60;
    return l;
}

// Like the getters below, tests validity before calling local() and answers NaN for an invalid
// date. Months run from 0 to 11, and weekday 0 is Sunday.
double Date::fullYear() const { return isValid() ? local().tm.tm_year + 1900.0 : kNaN; }
double Date::month() const { return isValid() ? local().tm.tm_mon : kNaN; }
double Date::date() const { return isValid() ? local().tm.tm_mday : kNaN; }
double Date::day() const { return isValid() ? local().tm.tm_wday : kNaN; }
double Date::hours() const { return isValid() ? local().tm.tm_hour : kNaN; }
double Date::minutes() const { return isValid() ? local().tm.tm_min : kNaN; }
double Date::seconds() const { return isValid() ? local().tm.tm_sec : kNaN; }
double Date::milliseconds() const { return isValid() ? local().ms : kNaN; }
// The sign is the reverse of the stored offset: UTC+2 answers -120.
double Date::timezoneOffset() const { return isValid() ? -static_cast<double>(local().offsetMinutes) : kNaN; }

std::u16string Date::toString() const {
    if (!isValid()) return u"Invalid Date";
    static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const Local l = local();
    // The sign is printed separately, so hours and minutes are split from the absolute value: -210
    // prints as GMT-0330.
    const long off = std::labs(l.offsetMinutes);
    char buf[96];
    std::snprintf(buf, sizeof buf, "%s %s %d %02d:%02d:%02d GMT%c%02ld%02ld %d", kDays[l.tm.tm_wday],
                  kMonths[l.tm.tm_mon], l.tm.tm_mday, l.tm.tm_hour, l.tm.tm_min, l.tm.tm_sec,
                  l.offsetMinutes < 0 ? '-' : '+', off / 60, off % 60, l.tm.tm_year + 1900);
    return ascii(buf);
}

namespace {
const auto registration =
    Registration<Date>(u"Date", u"Object")
        .dynamic()
        // Date(), Date(time) or Date(year, month[, date, hours, minutes, seconds, ms]).
        .rawConstructor(0, 7,
                        [](std::span<const Value> a, const ClassInfo* as) {
                            if (a.empty()) return createAs<Date>(as);
                            // A single argument is a time, not a year: Date(2000) is two seconds
                            // after the start of 1970.
                            if (a.size() == 1) return createAs<Date>(as, a[0].toNumber());
                            // Omitted components default to 0, except the day of the month, which
                            // starts at 1.
                            double c[7] = {0, 0, 1, 0, 0, 0, 0};
                            for (size_t i = 0; i < a.size(); ++i) c[i] = a[i].toNumber();
                            return createAs<Date>(as, c[0], c[1], c[2], c[3], c[4], c[5], c[6]);
                        })
        .accessor(u"time", &Date::time, &Date::setTime)
        .getter(u"fullYear", &Date::fullYear)
        .getter(u"month", &Date::month)
        .getter(u"date", &Date::date)
        .getter(u"day", &Date::day)
        .getter(u"hours", &Date::hours)
        .getter(u"minutes", &Date::minutes)
        .getter(u"seconds", &Date::seconds)
        .getter(u"milliseconds", &Date::milliseconds)
        .getter(u"timezoneOffset", &Date::timezoneOffset)
        .method(u"getTime", &Date::time)
        .staticMethod(u"now", &Date::now);
}  // namespace

}  // namespace flash
