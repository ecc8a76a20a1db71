/*
 * Keeps a bounded log in memory. add strips query values, stamps the line, drops the oldest beyond
 * the limit and only then echoes, so the echo receives exactly the stored text.
 */
#include "host/HostLog.h"

#include <ctime>

#include "host/GameAddress.h"

namespace host {

namespace {

void twoDigits(std::u16string& out, int n) {
    // Keeps the digit arithmetic on non-negative numbers; above 99 only the last two digits
    // remain, so 123 prints "23".
    if (n < 0) n = 0;
    out += static_cast<char16_t>(u'0' + (n / 10) % 10);
    out += static_cast<char16_t>(u'0' + n % 10);
}

}  // namespace

HostLog::HostLog(Clock clock) : clock_(clock ? std::move(clock) : Clock(&HostLog::localNow)) {}

HostLog::TimeOfDay HostLog::localNow() {
    const std::time_t now = std::time(nullptr);
    // Zeroed first, so a failed conversion reads as midnight.
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_hour, local.tm_min, local.tm_sec};
}

std::u16string HostLog::stamp(const TimeOfDay& time, const std::u16string& message) {
    std::u16string line;
    // Nine characters precede the message: six digits, two colons and a blank.
    line.reserve(9 + message.size());
    twoDigits(line, time.hours);
    line += u':';
    twoDigits(line, time.minutes);
    line += u':';
    twoDigits(line, time.seconds);
    line += u' ';
    line += message;
    return line;
}

void HostLog::add(const std::u16string& message) {
    // Login keys travel in query values: no caller's line carries one into the log.
    lines_.push_back(stamp(clock_(), withoutQueryValues(message)));
    while (lines_.size() > MAX_LINES) lines_.pop_front();
    if (echo_) echo_(lines_.back());
}

std::u16string HostLog::joined() const {
    std::u16string text;
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (i > 0) text += u'\n';
        text += lines_[i];
    }
    return text;
}

}  // namespace host
