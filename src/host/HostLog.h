// The host's log: the last 300 lines, each stamped with the local time of day.
#pragma once
#include <cstddef>
#include <deque>
#include <functional>
#include <string>

namespace host {

class HostLog {
public:
    static constexpr size_t MAX_LINES = 300;

    struct TimeOfDay {
        int hours = 0;
        int minutes = 0;
        int seconds = 0;
    };
    using Clock = std::function<TimeOfDay()>;

    // The local time of the machine unless a test hands in its own clock.
    explicit HostLog(Clock clock = {});

    // Appends one line, every http(s) address in it without its query values (withoutQueryValues);
    // the oldest goes while more than MAX_LINES are held.
    void add(const std::u16string& message);
    // "HH:MM:SS message", two digits each.
    static std::u16string stamp(const TimeOfDay& time, const std::u16string& message);
    static TimeOfDay localNow();

    const std::deque<std::u16string>& lines() const { return lines_; }
    // The lines oldest first, joined by "\n"; built only when asked for.
    std::u16string joined() const;
    // Echoes each new line (the app prints its log on the terminal).
    void setEcho(std::function<void(const std::u16string&)> echo) { echo_ = std::move(echo); }

private:
    Clock clock_;
    std::deque<std::u16string> lines_;
    std::function<void(const std::u16string&)> echo_;
};

}  // namespace host
