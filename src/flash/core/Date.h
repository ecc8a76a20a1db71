// The runtime's Date: a time in milliseconds since 1970 UTC, read and made in local time.
#pragma once
#include <string>

#include "flash/core/Object.h"

namespace flash {

class Date : public Object {
public:
    // The current time.
    Date();
    // Milliseconds since 1970-01-01 UTC; NaN makes an invalid date.
    explicit Date(double time);
    // Local time. Month 0..11; years 0..99 mean 1900..1999; components past their range carry
    // over (month 12 is January of the next year), as in the runtime.
    Date(double year, double month, double date = 1, double hours = 0, double minutes = 0, double seconds = 0,
         double milliseconds = 0);

    static double now();
    // The time as a date holds it: whole milliseconds within the runtime's range, else NaN.
    static double timeClip(double time);

    double time() const { return time_; }
    void setTime(double time);
    bool isValid() const;

    // Local components; NaN for an invalid date.
    double fullYear() const;
    double month() const;
    double date() const;
    double day() const;  // 0 Sunday .. 6 Saturday
    double hours() const;
    double minutes() const;
    double seconds() const;
    double milliseconds() const;
    // Minutes that local time is behind UTC at this date (UTC+1 gives -60).
    double timezoneOffset() const;

    Value valueOf() override { return Value(time_); }
    // "Wed Dec 27 12:34:56 GMT+0100 2023"; "Invalid Date".
    std::u16string toString() const override;

private:
    struct Local;
    Local local() const;

    double time_;
};

}  // namespace flash
